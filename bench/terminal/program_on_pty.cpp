/*
 * Starts the built program on a pty and drives it by keystrokes, checking progress by the text on
 * its screen. Both constructors settle the working folder first and then share start(), which
 * returns at the main menu. type_search() and leave_search_and_quit() bracket the part a caller
 * times, and need() turns a failed wait into the end of the process.
 */
#include "terminal/program_on_pty.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "catalogue_data.h"

namespace reelix::bench {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

ProgramOnPty::ProgramOnPty(std::uint32_t records, const std::string& name) {
  const fs::path root = bench_folder();
  const CatalogueFiles files(root / std::to_string(records), records);
  // "search-memory" with 1000000 records gives search-memory-1000000, under the same root as the
  // generated files because hard links cannot cross file systems.
  folder_ = root / (name + "-" + std::to_string(records));
  // Clears what a failed run left behind: the links below cannot be made over existing names.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  // A search writes no record, and the program closes the indexes with the table they
  // describe: the generated files stay as good as they were.
  for (const fs::path& p :
       {files.table(), files.index(1), files.index(2), files.index(3), files.index(4)})
    fs::create_hard_link(p, folder_ / p.filename());
  start({});
}

ProgramOnPty::ProgramOnPty(const fs::path& folder, const std::vector<std::string>& args)
    : folder_(folder), owned_(false) {
  start(args);
}

void ProgramOnPty::start(const std::vector<std::string>& args) {
  testing::PtyOptions o;
  o.working_dir = folder_;
  o.args = args;
  o.env["REELIX_SOUND"] = "off";
  t_ = std::make_unique<testing::PtyTerminal>(REELIX_PROGRAM, o);
  need(t_->wait_for_text("Quit to DOS", seconds(600)) && t_->wait_stable(milliseconds(300)),
       "no main menu");
}

ProgramOnPty::~ProgramOnPty() {
  t_.reset();
  std::error_code ec;
  if (owned_) fs::remove_all(folder_, ec);
}

void ProgramOnPty::need(bool ok, const char* what) {
  if (ok) return;
  (void)std::fprintf(stderr, "%s\n%s\n", what, t_->screen_text().c_str());  // exit 1 tells
  // exit() does not unwind the stack, so a ProgramOnPty held in a local variable leaves its folder
  // in place.
  std::exit(1);
}

void ProgramOnPty::type_search(char field, const std::string& text) {
  testing::PtyTerminal& t = *t_;
  t.type('S');
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search Field", seconds(10)), "no field menu");
  if (field != 0) t.type(static_cast<unsigned char>(field));
  t.press(VTERM_KEY_ENTER);
  need(t.wait_for_text("Search For:", seconds(10)) && t.wait_stable(milliseconds(200)),
       "no entry dialog");
  for (char c : text) t.type(static_cast<unsigned char>(c));
  // Lets the typed text finish drawing, so that a clock the caller starts next does not include
  // it.
  t.wait_stable(milliseconds(200));
}

// Callers have taken their figures by now, so these waits are not passed to need().
void ProgramOnPty::leave_search_and_quit() {
  testing::PtyTerminal& t = *t_;
  t.type(' ');
  t.wait_stable(milliseconds(300));
  t.press(VTERM_KEY_ESCAPE);
  t.wait_stable(milliseconds(300));
  t.type('Q');
  t.press(VTERM_KEY_ENTER);
  t.wait_exit(seconds(10));
}

}  // namespace reelix::bench
