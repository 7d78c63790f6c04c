#!/bin/sh
# Starts the Release build of Reelix in tmux on an empty catalogue folder and reports
# how long it takes to reach the main menu (the opening animation's own pauses are
# the floor: about 7.3 s) and the CPU it uses while it sits there idle.
#   bench/menu_idle.sh [build folder] [idle seconds]      (needs tmux)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-10}
mkdir -p "$build"
build=$(cd "$build" && pwd)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DREELIX_TESTS=OFF >/dev/null
cmake --build "$build" --target reelix -j"$(nproc)" >/dev/null
dir=$(mktemp -d)
session=reelix-measure-$$
trap 'tmux kill-session -t $session 2>/dev/null || true; rm -rf "$dir"' EXIT
ms() { date +%s%3N; }
start=$(ms)
tmux new-session -d -s "$session" -x 80 -y 25 -c "$dir" "REELIX_SOUND=off exec $build/reelix"
until tmux capture-pane -p -t "$session" 2>/dev/null | grep -q "Quit to DOS"; do
  [ $(($(ms) - start)) -lt 30000 ] || { echo "no main menu within 30 s" >&2; exit 1; }
  sleep 0.01
done
echo "main menu after $(($(ms) - start)) ms"
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep "$seconds"
after=$(ticks "$pid")
hz=$(getconf CLK_TCK)
echo "CPU while idle in the main menu for $seconds s: $(echo "$after $before $hz" | awk '{printf "%.2f", ($1 - $2) / $3}') s"
tmux send-keys -t "$session" Escape Enter
