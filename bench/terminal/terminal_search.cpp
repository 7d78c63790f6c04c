// Bytes the program sends to the terminal while a search scans a generated catalogue:
// the built program on a pty (read back through libvterm), a Title search that finds
// nothing, so the whole scan runs with its percentage moving; timed from the Enter
// that starts it to "Press any key to Return to Menu".
//   bench_terminal_search [records]      (default 1000000; catalogues as for bench/run)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue_data.h"
#include "support/pty_terminal.h"

int main(int argc, char** argv) {
  namespace bench = reelix::bench;
  namespace testing = reelix::testing;
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  const std::uint32_t n = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
  const fs::path root = bench::bench_folder();
  const bench::CatalogueFiles files(root / std::to_string(n), n);
  // A copy of its own: the program writes REELIX.SYS where it starts, and closes the
  // files it opened.
  const fs::path run = root / ("terminal-search-" + std::to_string(n));
  fs::remove_all(run);
  fs::create_directories(run);
  for (const fs::path& p :
       {files.table(), files.index(1), files.index(2), files.index(3), files.index(4)})
    fs::copy_file(p, run / p.filename());

  testing::PtyOptions o;
  o.working_dir = run;
  o.env["REELIX_SOUND"] = "off";
  testing::PtyTerminal t(REELIX_PROGRAM, o);
  auto need = [&](bool ok, const char* what) {
    if (ok) return;
    (void)std::fprintf(stderr, "%s\n%s\n", what, t.screen_text().c_str());  // exit 1 tells
    std::exit(1);
  };
  need(t.wait_for_text("Quit to DOS", 300s) && t.wait_stable(300ms), "no main menu");
  t.type('S');
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search Field", 10s), "no field menu");
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search For:", 10s) && t.wait_stable(200ms), "no entry dialog");
  for (char c : std::string("no such title")) t.type(static_cast<unsigned char>(c));
  t.wait_stable(200ms);
  const std::size_t before = t.output().size();
  const auto start = std::chrono::steady_clock::now();
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Press any key to Return to Menu", 600s), "the search did not end");
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double bytes = static_cast<double>(t.output().size() - before);
  (void)std::printf("records %u  search %.3f s  terminal %.0f bytes  %.0f bytes/s\n", n,
                    took.count(), bytes, bytes / took.count());
  t.type(' ');
  t.wait_stable(300ms);
  t.press(VTERM_KEY_ESCAPE);
  t.wait_stable(300ms);
  t.type('Q');
  t.press(VTERM_KEY_ENTER);
  t.wait_exit(10s);
  fs::remove_all(run);
  return 0;
}
