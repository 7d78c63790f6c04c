// The built program on a pty (read back through libvterm) over a generated catalogue,
// for the benchmarks that watch it as a user would. It runs in a folder of its own (it
// writes REELIX.SYS where it starts) holding links to the generated files rather than
// copies: a copy is another file, whose indexes start-up would rebuild. A step that
// does not come ends the benchmark with exit status 1 and the screen on stderr.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/pty_terminal.h"

namespace reelix::bench {

class ProgramOnPty {
 public:
  // `name` names the folder beside the generated catalogues; the program is at its
  // main menu once this returns.
  ProgramOnPty(std::uint32_t records, const std::string& name);
  // In `folder` as it is, started with `args` (which stays when the program ends).
  ProgramOnPty(const std::filesystem::path& folder, const std::vector<std::string>& args);
  ~ProgramOnPty();  // the folder goes
  ProgramOnPty(const ProgramOnPty&) = delete;
  ProgramOnPty& operator=(const ProgramOnPty&) = delete;

  testing::PtyTerminal& terminal() { return *t_; }
  void need(bool ok, const char* what);
  // From the main menu: Search entries, the field by its hot letter (0: Title, where the
  // menu opens) and `text` typed, up to the Enter that starts the search.
  void type_search(char field, const std::string& text);
  // From the last page of results: a key, Esc at the field menu, then Quit to DOS.
  void leave_search_and_quit();

 private:
  void start(const std::vector<std::string>& args);
  std::filesystem::path folder_;
  bool owned_ = true;  // the folder goes with the object
  std::unique_ptr<testing::PtyTerminal> t_;
};

}  // namespace reelix::bench
