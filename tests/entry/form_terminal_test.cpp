// The record form on a real terminal: the driver program runs GET_INFO on a pty, keys
// go in as a terminal sends them (Tab, Shift+Tab as ESC [ Z, Ctrl+Enter as ^J), and
// python3-dbfread reads the stored record back from MOVIE.DAT.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "storage/catalogue_schema.h"
#include "support/peer_command.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

#ifndef REELIX_PEER_PYTHON
#define REELIX_PEER_PYTHON "python3"
#endif

namespace reelix {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using testing::run_peer;
using testing::shell_quoted;
using testing::split;
using testing::TempDir;

class FormTerminal : public ::testing::Test {
 protected:
  FormTerminal() {
    PtyOptions options;
    options.working_dir = dir.path();
    options.env["REELIX_SOUND"] = "off";
    t = std::make_unique<PtyTerminal>(REELIX_FORM_DRIVER, options);
  }

  // Sends `bytes`, then waits until the cursor stands in the field at (row, col).
  void to_field(std::string_view bytes, int row, int col) {
    t->send(bytes);
    ASSERT_TRUE(t->wait_until([&] { return t->cursor_row() == row && t->cursor_col() == col; }))
        << "cursor at " << t->cursor_row() << "," << t->cursor_col() << ", wanted " << row << ","
        << col << "\n"
        << t->screen_text();
  }
  void shift_tab_to(int row, int col) {
    t->press(VTERM_KEY_TAB, VTERM_MOD_SHIFT);
    ASSERT_TRUE(t->wait_until([&] { return t->cursor_row() == row && t->cursor_col() == col; }))
        << t->screen_text();
  }
  void to_list(std::string_view bytes, std::string_view heading) {
    t->send(bytes);
    ASSERT_TRUE(t->wait_for_text(heading)) << t->screen_text();
    ASSERT_TRUE(t->wait_stable());
  }

  TempDir dir;
  std::unique_ptr<PtyTerminal> t;
};

TEST_F(FormTerminal, EveryFieldWithTabShiftTabAndTheThreeLists) {
  ASSERT_TRUE(t->wait_for_text("Video Cassette Information")) << t->screen_text();
  to_field("", 7, 21);
  to_field("alien\t", 8, 21);
  shift_tab_to(7, 21);
  to_field("\t", 8, 21);
  to_field("Fox\t", 7, 59);
  to_list("1979\t", "F10 Modify");
  to_field("h\t", 10, 21);  // Types: Horror
  EXPECT_FALSE(t->contains("F10 Modify")) << "the form is back";
  std::string type_row;
  for (int c = 53; c < 65; ++c) type_row += t->cell(8, c).text;
  EXPECT_EQ(type_row, "Type: Horror");
  to_field("Tom\t", 11, 21);
  to_field("\t", 13, 20);
  to_list("12\t", "Speeds");
  shift_tab_to(13, 20);  // back from the list to the tape ID
  to_list("\t", "Speeds");

  // One key in a list moves the bar: two rows change.
  const std::size_t before = t->output().size();
  t->press(VTERM_KEY_DOWN);
  ASSERT_TRUE(t->wait_until([&] { return t->output().size() > before; }));
  ASSERT_TRUE(t->wait_stable());
  const std::size_t bytes = t->output().size() - before;
  std::string shown;
  for (char c : t->output().substr(before))
    shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  std::cout << "bytes sent for Down in the speeds list: " << bytes << ": " << shown << "\n";
  RecordProperty("down_in_list_bytes", static_cast<int>(bytes));
  EXPECT_LT(bytes, 400u) << "more than the two rows of the bar";

  to_list("e\t", "Ratings");
  to_field("r\r", 14, 25);
  to_field("120\t", 14, 47);
  to_field("\n", 14, 25);  // Ctrl+Enter: back
  to_field("\t", 14, 47);
  to_field("\t", 14, 67);
  to_field("117\t", 16, 21);
  to_field("cut\t", 17, 21);
  to_field("\t", 18, 21);
  t->send("\r");
  auto status = t->wait_exit();
  ASSERT_TRUE(status.has_value()) << t->screen_text();
  EXPECT_TRUE(status->exited && status->code == 0) << t->output();

  std::map<std::string, std::string> stored;
  for (const std::string& line : split(run_peer(std::string(REELIX_PEER_PYTHON) + " " +
                                                shell_quoted(std::string(REELIX_SOURCE_DIR) +
                                                             "/tests/entry/dbfread_fields.py") +
                                                " " + shell_quoted((dir / "MOVIE.DAT").string())),
                                       '\n'))
    if (auto tab = line.find('\t'); tab != std::string::npos)
      stored[line.substr(0, tab)] = line.substr(tab + 1);
  // "!" made the first letters capitals, "9" kept the digits; every field blank-padded.
  const std::map<std::string, std::string> typed = {
      {"TITLE", "alien"},  {"PUBLISHER", "Fox"}, {"YEAR", "1979"},  {"TYPE", "Horror"},
      {"ACTOR", "Tom"},    {"TAPE_ID", "12"},    {"SPEED", "EP"},   {"RATING", "R"},
      {"START_NO", "120"}, {"MINUTES", "117"},   {"REMARK1", "cut"}};
  ASSERT_EQ(stored.size(), catalogue::kFields.size()) << t->output();
  for (const catalogue::FieldDef& f : catalogue::kFields) {
    const std::string name(f.name);
    std::string want = typed.contains(name) ? typed.at(name) : "";
    want.resize(static_cast<std::size_t>(f.width), ' ');
    EXPECT_EQ(stored[name], want) << name;
  }
}

}  // namespace
}  // namespace reelix
