// The memory a search with a hit in every entry takes while its pages are turned back
// and forth: the built program on a pty (read back through libvterm) over a generated
// catalogue, a Year search for "19" (every generated entry is from 1930 to 1995), End
// to the last page (the whole scan), then Home, PgDn, PgUp and End again; the peak
// resident memory of the program (VmHWM from /proc) beside what it held at the main
// menu. Fails (exit 1) when the peak passes 20 MB.
//   bench_search_memory [records]      (default 1000000; catalogues as for bench/run)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue_data.h"
#include "support/pty_terminal.h"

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
  namespace bench = reelix::bench;
  namespace testing = reelix::testing;
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  const std::uint32_t n = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
  const fs::path root = bench::bench_folder();
  const bench::CatalogueFiles files(root / std::to_string(n), n);
  // A folder of its own, as the program writes REELIX.SYS where it starts; the files
  // are links to the generated ones, not copies: a copy is another file, whose indexes
  // start-up would rebuild, and the peak would be the rebuild's. A search writes no
  // record, and the indexes are closed with the table they describe.
  const fs::path run = root / ("search-memory-" + std::to_string(n));
  fs::remove_all(run);
  fs::create_directories(run);
  for (const fs::path& p :
       {files.table(), files.index(1), files.index(2), files.index(3), files.index(4)})
    fs::create_hard_link(p, run / p.filename());

  testing::PtyOptions o;
  o.working_dir = run;
  o.env["REELIX_SOUND"] = "off";
  testing::PtyTerminal t(REELIX_PROGRAM, o);
  auto need = [&](bool ok, const char* what) {
    if (ok) return;
    (void)std::fprintf(stderr, "%s\n%s\n", what, t.screen_text().c_str());  // exit 1 tells
    std::exit(1);
  };
  const std::string more = "Press Q to Quit or any other key to view more";
  const std::string end = "Press any key to Return to Menu";
  // A page key, then the screen once the program has drawn its answer.
  auto page = [&](int key, const std::string& prompt) {
    t.press(key);
    need(t.wait_for_text(prompt, 600s) && t.wait_stable(200ms, 600s), "a page did not come");
  };
  need(t.wait_for_text("Quit to DOS", 300s) && t.wait_stable(300ms), "no main menu");
  const double at_menu = status_mb(t.pid(), "VmHWM");
  t.type('S');
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search Field", 10s), "no field menu");
  t.type('Y');
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search For:", 10s) && t.wait_stable(200ms), "no entry dialog");
  t.type('1');
  t.type('9');
  t.wait_stable(200ms);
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
  }
  const double peak = status_mb(t.pid(), "VmHWM");
  const double now = status_mb(t.pid(), "VmRSS");
  (void)std::printf(
      "hits %u  peak RSS %.1f MB (at the main menu %.1f MB, after paging %.1f MB)  scan to the "
      "last page %.2f s  limit %.0f MB\n",
      n, peak, at_menu, now, scan.count(), kLimitMb);
  t.press(VTERM_KEY_ESCAPE);  // any key leaves the page prompt for the next page
  need(t.wait_stable(300ms), "no answer to a key");
  t.press(VTERM_KEY_END);
  need(t.wait_for_text(end, 60s), "no last page");
  t.type(' ');
  t.wait_stable(300ms);
  t.press(VTERM_KEY_ESCAPE);
  t.wait_stable(300ms);
  t.type('Q');
  t.press(VTERM_KEY_ENTER);
  t.wait_exit(10s);
  fs::remove_all(run);
  return peak > 0 && peak < kLimitMb ? 0 : 1;
}
