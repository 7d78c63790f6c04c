// Bytes the program sends to the terminal while a search scans a generated catalogue:
// the built program on a pty (read back through libvterm), a Title search that finds
// nothing, so the whole scan runs with its percentage moving; timed from the Enter
// that starts it to "Press any key to Return to Menu".
//   bench_terminal_search [records]      (default 1000000; catalogues as for bench/run)
#include <chrono>
#include <cstdio>
#include <string>

#include "terminal/program_on_pty.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  const std::uint32_t n = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
  reelix::bench::ProgramOnPty run(n, "terminal-search");
  reelix::testing::PtyTerminal& t = run.terminal();
  run.type_search(0, "no such title");
  const std::size_t before = t.output().size();
  const auto start = std::chrono::steady_clock::now();
  t.press(VTERM_KEY_ENTER);
  run.need(t.wait_for_text("Press any key to Return to Menu", 600s), "the search did not end");
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double bytes = static_cast<double>(t.output().size() - before);
  (void)std::printf("records %u  search %.3f s  terminal %.0f bytes  %.0f bytes/s\n", n,
                    took.count(), bytes, bytes / took.count());
  run.leave_search_and_quit();
  return 0;
}
