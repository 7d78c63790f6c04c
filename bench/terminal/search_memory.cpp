// The memory a search with a hit in every entry takes while its pages are turned back
// and forth: the built program on a pty over a generated catalogue, a Year search for
// "19" (every generated entry is from 1930 to 1995), End to the last page (the whole
// scan), then Home, PgDn, PgUp and End again; the peak resident memory of the program
// (VmHWM from /proc) from the main menu on, and the peak of the whole run beside it,
// which takes in start-up (an index rebuild there, of indexes an older build wrote,
// costs far more than any search). Fails (exit 1) when the search's peak passes 20 MB.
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

// Starts the peak resident memory of `pid` again from what it holds now.
bool reset_peak(pid_t pid) {
  std::ofstream out("/proc/" + std::to_string(pid) + "/clear_refs");
  out << "5";
  return static_cast<bool>(out.flush());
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
  const double startup_peak = status_mb(t.pid(), "VmHWM");
  const double at_menu = status_mb(t.pid(), "VmRSS");
  run.need(reset_peak(t.pid()), "cannot reset the peak resident memory");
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
      "hits %u  peak RSS from the main menu on %.1f MB (%.1f MB there, %.1f MB after paging; "
      "start-up's peak %.1f MB)  scan to the last page %.2f s  limit %.0f MB\n",
      n, peak, at_menu, now, startup_peak, scan.count(), kLimitMb);
  run.leave_search_and_quit();
  return peak > 0 && peak < kLimitMb ? 0 : 1;
}
