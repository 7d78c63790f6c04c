# Shared set-up of ./run and ./test: installs the Debian packages a step needs when
# they are missing. As root it runs apt-get; otherwise it prints the one apt-get line
# that is needed and stops.

# Packages to build the program.
build_packages=(cmake g++ make pkg-config libncurses-dev libasound2-dev libcups2-dev)
# Packages the tests use on top: GoogleTest, the terminal emulator library of the
# real-terminal tests, the dBASE peers, Debian's default clang with its fuzzing and
# sanitizer runtimes, the terminfo entries the terminal tests run under, and a CUPS
# server with its pass-through and text-only drivers for the printing tests.
test_packages=(googletest libgtest-dev libgmock-dev libvterm-dev python3 python3-dbfread
  python3-dbf dbview gdal-bin clang libclang-rt-dev ncurses-base cups-daemon
  cups-core-drivers cups cups-filters)
# pdfinfo and pdftotext, to read back the pages a PDF printer queue made of a listing.
test_packages+=(poppler-utils)
# LibreOffice's spreadsheet, run headless, for the round trip of the CSV words.
test_packages+=(libreoffice-calc-nogui)
# Packages the benchmarks use on top (bench/): Google Benchmark and SQLite, their peer.
bench_packages=(libbenchmark-dev libsqlite3-dev)
# Packages to build the Debian package and check it and its manual page (.ci/package).
package_packages=(dpkg-dev fakeroot file gzip lintian mandoc)
# Packages the CI checks (.ci/run) use on top: the source-layout checker and the two
# static analysers scripts/lint runs.
check_packages=(clang-format clang-tidy cppcheck)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
      printf '%s\n' "$p"
  done
}

ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Reelix needs these Debian packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]} ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q "${missing[@]}" >/dev/null
}
