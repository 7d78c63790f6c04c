// The memory a search with a hit in every entry takes while its pages are turned back
// and forth: the built program on a pty over a generated catalogue, a Year search for
// "19" (every generated entry is from 1930 to 1995), End to the last page (the whole
// scan), then Home, PgDn, PgUp and End again; the peak resident memory of the program
// (VmHWM from /proc) beside what it held at the main menu. Fails (exit 1) when the
// peak passes 20 MB.
//   bench_search_memory [records]      (default 1000000; catalogues as for bench/run)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "terminal/program_on_pty.h"

namespace {

constexpr double kLimitMb = 20;

// A line of /proc/<pid>/status ("VmHWM:   5120 kB"), in MB; 0 when it is not there.
double status_mb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  const std::uint32_t n = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
  reelix::bench::ProgramOnPty run(n, "search-memory");
  reelix::testing::PtyTerminal& t = run.terminal();
  const std::string more = "Press Q to Quit or any other key to view more";
  const std::string end = "Press any key to Return to Menu";
  // A key, then the screen once the program has drawn its answer.
  auto page = [&](int key, const std::string& prompt) {
    t.press(key);
    run.need(t.wait_for_text(prompt, 600s) && t.wait_stable(200ms, 600s), "a page did not come");
  };
  const double at_menu = status_mb(t.pid(), "VmHWM");
  run.type_search('Y', "19");
  const auto start = std::chrono::steady_clock::now();
  const bool pages = n > 16;
  page(VTERM_KEY_ENTER, pages ? more : end);
  page(VTERM_KEY_END, std::to_string(n) + (n == 1 ? " entry found" : " entries found"));
  const std::chrono::duration<double> scan = std::chrono::steady_clock::now() - start;
  if (pages) {
    page(VTERM_KEY_HOME, more);
    for (std::uint32_t i = 0; i < 3; ++i) page(VTERM_KEY_PAGEDOWN, n > 16 * (i + 2) ? more : end);
    page(VTERM_KEY_PAGEUP, more);
    page(VTERM_KEY_END, end);
    page(VTERM_KEY_PAGEUP, more);
    page(VTERM_KEY_END, end);
  }
  const double peak = status_mb(t.pid(), "VmHWM");
  const double now = status_mb(t.pid(), "VmRSS");
  (void)std::printf(
      "hits %u  peak RSS %.1f MB (at the main menu %.1f MB, after paging %.1f MB)  scan to the "
      "last page %.2f s  limit %.0f MB\n",
      n, peak, at_menu, now, scan.count(), kLimitMb);
  run.leave_search_and_quit();
  return peak > 0 && peak < kLimitMb ? 0 : 1;
}
