#!/bin/sh
# Measures the real terminal backend through the probe on a pty: CPU time while the
# program waits for a key, and bytes sent to the terminal when one cell changes.
# Usage: tests/platform/terminal/measure.sh [build folder] [idle seconds]
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/measure}
seconds=${2:-10}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target terminal_measure -j4 >/dev/null
"$build/tests/terminal_measure" "$seconds"
