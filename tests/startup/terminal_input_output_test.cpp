// What the built program reads from and writes to a real terminal (a pty read back
// through libvterm): keys in the forms tmux sends whatever TERM says, a flood of
// sequences it does not know, one write per frame, the screen in the middle of a larger
// terminal with the mouse through the same offset, and the delete's notice seen while
// the table is packed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "program_on_pty.h"
#include "stored_catalogue.h"
#include "support/cp437_text.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::PtyTerminal;
using namespace std::chrono_literals;

// A catalogue of twelve titles, "Title 101" .. "Title 112", with its indexes.
void write_twelve_titles(const std::filesystem::path& dir) {
  WorkArea wa;
  WorkArea::create_table(dir / "MOVIE.DAT", testing::catalogue_fields(), Date{2026, 1, 1});
  testing::open_catalogue(wa, dir);
  for (int n = 1; n <= 12; ++n) {
    wa.append_blank();
    wa.store_field("TITLE", "Title " + std::to_string(100 + n));
    wa.store_field("TAPE_ID", std::to_string(n));
  }
  wa.close();
}

// From the main menu to the View prompt's F10 list, settled.
void open_title_list(PtyTerminal& t) {
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  t.send("v\r");
  ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
  t.press(VTERM_KEY_FUNCTION(10));
  ASSERT_TRUE(t.wait_for_text("TapeID", 10s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
}

bool quit(PtyTerminal& t) {
  t.send("q\r");
  auto status = t.wait_exit(20s);
  return status && status->exited && status->code == 0;
}

// Inside tmux the keys come as tmux sends them (ESC [ 1 ~ for Home, ESC [ 4 ~ for
// End), whatever TERM the pane has; xterm's own description names other sequences.
TEST(TerminalInput, HomeAndEndAsTmuxSendsThemReachTheFormAsKeys) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path(), 80, 25, "xterm-256color");
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  // Overwriting: Z replaces A at the start, Y goes after the last letter.
  t.send(testing::form("ABC\x1b[1~Z\x1b[4~Y", "h\r"));
  testing::answer(t, "All information correct", "\r");
  testing::answer(t, "Add another", "\r");
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  ASSERT_TRUE(quit(t)) << t.screen_text();
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{{"ZBCY", "Horror"}}));
}

// Typed in UTF-8, letters and punctuation code page 437 lacks are shown and stored as
// their nearest text; a character with none is left out.
TEST(TerminalInput, LettersThePageLacksAreStoredAsTheyShow) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path(), 80, 25, "xterm-256color");
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  t.send("Ayşe 日Kökçü – “Çocuk”");
  ASSERT_TRUE(t.wait_for_text("Ayse Kökçü - \"Çocuk\"", 20s)) << t.screen_text();
  t.send(testing::form("", "h\r"));
  testing::answer(t, "All information correct", "\r");
  testing::answer(t, "Add another", "\r");
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  ASSERT_TRUE(quit(t)) << t.screen_text();
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{
                {testing::cp437("Ayse Kökçü - \"Çocuk\""), "Horror"}}));
}

// Each question is answered the moment its text reaches the terminal: the choice bar
// throws away only keys typed before it was shown, so on a busy machine no answer is
// lost (a lost Enter at "Add another" hangs here, a lost "y" ends the adding early).
TEST(TerminalInput, AnswersTypedTheMomentEachQuestionShowsAreAllTaken) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path());
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  constexpr int kEntries = 8;
  std::vector<std::pair<std::string, std::string>> added;
  for (int n = 1; n <= kEntries; ++n) {
    const std::string title = "Tape " + std::to_string(n);
    t.send(testing::form(title, "h\r"));
    testing::answer(t, "All information correct", "\r");
    testing::answer(t, "Add another", n < kEntries ? "y\r" : "\r");
    added.emplace_back(title, "Horror");
  }
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  ASSERT_TRUE(quit(t)) << t.screen_text();
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()), added);
}

// A paste is text for the field being edited: its line break and tab are blanks and
// it does not walk into the next fields; at the question and at the main menu it
// answers and chooses nothing.
TEST(TerminalInput, APasteIsTextForTheFieldAndNeverAnAnswer) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path());
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  t.paste("a\r");
  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  t.paste("Title\r\nPublisher\tX");
  t.send(testing::form("", "h\r"));
  ASSERT_TRUE(t.wait_for_text("All information correct", 20s)) << t.screen_text();
  // Keys are read in order: once the "n" after the paste has moved the bar onto
  // "  No " (its hot letter), the paste was read at the question too.
  t.paste("\r");
  t.send("n");
  ASSERT_TRUE(t.wait_until([&] { return t.cell(22, 58).pc_bg() == 7; })) << t.screen_text();
  EXPECT_TRUE(t.contains("All information correct")) << "the paste answered";
  t.send("y");
  testing::answer(t, "All information correct", "\r");
  testing::answer(t, "Add another", "\r");
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  ASSERT_TRUE(quit(t)) << t.screen_text();
  EXPECT_FALSE(t.bracketed_paste());
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{{"Title Publisher X", "Horror"}}));
}

// 172 KB of sequences no key of the program sends: none is typed (each would beep in
// the list, whose search takes letters), none is an Esc (which would close the list),
// and they are gone in a moment.
TEST(TerminalInputTiming, AFloodOfUnknownSequencesDrainsInSeconds) {
  testing::TempDir dir;
  write_twelve_titles(dir.path());
  PtyTerminal t = testing::start(dir.path());
  open_title_list(t);
  const std::string search_row = t.row_text(21);
  const int bells = t.bells();
  const std::string unknown =
      "\x1b[23~\x1b[1;5A\x1b[1;3H\x1b[I\x1b[O\x1b[99~\x1b[200~\x1b[201~\x1bO2R"
      "\x1b[>0;276;0c\x1b[1;2P\x1b[a\x1b[2$\x1b[11^";
  std::string flood;
  while (flood.size() < 172 * 1024) flood += unknown;
  const auto sent = std::chrono::steady_clock::now();
  t.send(flood);
  t.press(VTERM_KEY_DOWN);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(16, 20).pc_bg() == 3; }, 120s)) << t.screen_text();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - sent;
  std::cout << "a flood of " << flood.size() / 1024 << " KB of unknown sequences drained in "
            << took.count() << " s\n";
  EXPECT_LT(took.count(), 10.0);
  ASSERT_TRUE(t.wait_stable(200ms));
  EXPECT_TRUE(t.contains("TapeID")) << "the list was closed";
  EXPECT_EQ(t.row_text(21), search_row) << "something was typed into the search";
  EXPECT_EQ(t.bells(), bells);
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("TapeID"); })) << t.screen_text();
  EXPECT_NE(t.row_text(9).find("Title : Title 102"), std::string::npos) << t.screen_text();
}

// Each key's frame reaches the terminal in one write(): a page of the list, a letter
// in the form (the program writes nothing else at these keys).
TEST(TerminalOutput, AKeysFrameGoesOutInOneWrite) {
  testing::TempDir dir;
  write_twelve_titles(dir.path());
  PtyTerminal t = testing::start(dir.path());
  ASSERT_GE(t.write_calls(), 0) << "the system does not count write calls";
  open_title_list(t);
  auto writes_for = [&](const std::function<void()>& key, const std::function<bool()>& shown) {
    const std::int64_t before = t.write_calls();
    key();
    EXPECT_TRUE(t.wait_until(shown)) << t.screen_text();
    EXPECT_TRUE(t.wait_stable(200ms));
    return t.write_calls() - before;
  };
  const std::int64_t page =
      writes_for([&] { t.press(VTERM_KEY_PAGEDOWN); }, [&] { return t.contains("Title 106"); });
  EXPECT_EQ(page, 1);
  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("TapeID"); })) << t.screen_text();
  t.send("\r");  // an empty title gives up
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  std::int64_t letters = 0;
  for (const char* typed : {"S", "St", "Sta"}) {
    letters += writes_for([&] { t.send(std::string(1, typed[std::strlen(typed) - 1])); },
                          [&] { return t.contains(std::string("Title: ") + typed); });
  }
  EXPECT_EQ(letters, 3);
  std::cout << "write() calls to the terminal: " << page << " for a PgDn in the title list, "
            << static_cast<double>(letters) / 3 << " a letter in the form\n";
}

// A left click, its press and release sent at once (as a line that batches them
// delivers them).
void click(PtyTerminal& t) {
  t.mouse_button(1, true);
  t.mouse_button(1, false);
}

// The first cell (row, column) whose text begins `text`, cell by cell, or (-1, -1).
std::pair<int, int> cell_with(const PtyTerminal& t, const std::string& text) {
  for (int row = 0; row < t.rows(); ++row) {
    for (int col = 0; col + static_cast<int>(text.size()) <= t.cols(); ++col) {
      bool match = true;
      for (std::size_t i = 0; i < text.size() && match; ++i)
        match = t.cell(row, col + static_cast<int>(i)).text == std::string(1, text[i]);
      if (match) return {row, col};
    }
  }
  return {-1, -1};
}

// The main menu, its window's top left corner (row 3, column 28 of the screen) shown
// `top` rows and `left` columns in, nothing around the screen.
::testing::AssertionResult menu_at(const PtyTerminal& t, int top, int left) {
  if (t.cell(top + 3, left + 28).text != "\u2552")
    return ::testing::AssertionFailure()
           << "no menu corner at " << top + 3 << ", " << left + 28 << "\n"
           << t.screen_text();
  if (cell_with(t, "Quit to DOS") != std::pair{top + 14, left + 34})
    return ::testing::AssertionFailure() << "Quit to DOS is not in its place";
  auto blank_row = [&t](int row) { return row < 0 || row >= t.rows() || t.row_text(row).empty(); };
  if (!blank_row(top - 1) || !blank_row(top + 25))
    return ::testing::AssertionFailure() << "a row above or below the screen is not blank";
  auto blank_beside = [&t, left](int row) {
    return (left == 0 || t.cell(row, left - 1).text == " ") &&
           (left + 80 >= t.cols() || t.cell(row, left + 80).text == " ");
  };
  for (int row = top; row < top + 25; ++row)
    if (!blank_beside(row))
      return ::testing::AssertionFailure() << "row " << row << " is not blank beside the screen";
  return ::testing::AssertionSuccess();
}

TEST(TerminalOutput, ALargerTerminalShowsTheScreenInItsMiddle) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path(), 120, 40);
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  EXPECT_TRUE(menu_at(t, 7, 20));
  EXPECT_EQ(cell_with(t, "Tot. entries: 0"), (std::pair{7 + 21, 20 + 6}));

  // On the row of "Add an entry" but left of the screen: outside every menu.
  t.mouse_move(7 + 7, 5);
  click(t);
  t.wait_stable(300ms);
  ASSERT_TRUE(t.running()) << "a click beside the screen chose an item";
  EXPECT_EQ(t.cell(7 + 6, 20 + 33).pc_bg(), 0) << "the bar left the first item";
  EXPECT_FALSE(t.contains("Video Cassette Information"));

  // Centred again at a new size; the pointer follows the new place.
  t.resize(100, 31);
  ASSERT_TRUE(t.wait_until([&] { return menu_at(t, 3, 10); }, 10s)) << menu_at(t, 3, 10);
  t.mouse_move(3 + 14, 10 + 35);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(3 + 14, 10 + 33).pc_bg() == 0; }, 5s))
      << "the bar did not follow the pointer onto Quit to DOS\n"
      << t.screen_text();
  click(t);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << "the click on Quit to DOS chose nothing\n" << t.screen_text();
  EXPECT_EQ(status->code, 0);
}

TEST(TerminalOutput, ALeftClickOnAMenuItemOfTheCentredScreenChoosesIt) {
  testing::TempDir dir;
  PtyTerminal t = testing::start(dir.path(), 120, 40);
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  t.mouse_move(7 + 7, 20 + 35);  // "Add an entry"
  ASSERT_TRUE(t.wait_until([&] { return t.cell(7 + 7, 20 + 33).pc_bg() == 0; }, 5s))
      << t.screen_text();
  click(t);
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  EXPECT_EQ(cell_with(t, "Video Cassette Information"), (std::pair{7 + 5, 20 + 27}));
}

// After an error exit the final screen is written on the normal screen in the columns
// it had in the middle of the terminal, with the prompt below it.
TEST(TerminalOutput, TheErrorBoxKeepsItsColumnsOnAWideTerminal) {
  std::pair<int, int> box[2];
  const std::pair<int, int> sizes[2] = {{80, 25}, {120, 40}};
  for (int i = 0; i < 2; ++i) {
    testing::TempDir dir;
    std::filesystem::create_directory(dir / "MOVIE.DAT");
    PtyTerminal t = testing::start(dir.path(), sizes[i].first, sizes[i].second, "xterm-256color",
                                   "printf PROMPT");
    ASSERT_TRUE(t.wait_exit(30s).has_value()) << t.screen_text();
    EXPECT_FALSE(t.alt_screen());
    box[i] = cell_with(t, "*** SYSTEM ERROR ***");
    ASSERT_GE(box[i].first, 0) << t.screen_text();
    const std::pair<int, int> aborted = cell_with(t, "System Aborted ...");
    EXPECT_EQ(aborted.first, box[i].first + 6) << t.screen_text();
    EXPECT_TRUE(t.contains("PROMPT"));
  }
  EXPECT_EQ(box[1].second, box[0].second + 20);
}

ino_t inode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The question stays on its row and the blinking notice is on the terminal while the
// table is packed: the pack writes a new table and renames it over the old one, so
// while the old file is still in place the pack has not ended.
TEST(TerminalOutput, TheDeletedNoticeIsSeenWhileTheTableIsPacked) {
  testing::TempDir dir;
  constexpr std::uint32_t kCount = 60'000;
  testing::write_large_catalogue(dir.path(), kCount);
  {
    WorkArea wa;
    testing::open_catalogue(wa, dir.path());
    wa.close();
  }
  PtyTerminal t = testing::start(dir.path());
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  t.send("d\r");
  ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
  t.send("TITLE 0\r");
  ASSERT_TRUE(t.wait_for_text("Do you wish to delete this entry", 20s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  const ino_t before = inode_of(dir / "MOVIE.DAT");
  t.press(VTERM_KEY_RIGHT);
  t.send("\r");
  ASSERT_TRUE(t.wait_for_text("* DELETED *", 20s)) << t.screen_text();
  const auto seen = std::chrono::steady_clock::now();
  EXPECT_EQ(inode_of(dir / "MOVIE.DAT"), before) << "the notice came after the pack";
  EXPECT_TRUE(t.contains("Do you wish to delete this entry"));
  ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  const std::chrono::duration<double> packed = std::chrono::steady_clock::now() - seen;
  std::cout << "the pack of " << kCount << " records ran " << packed.count()
            << " s after the notice was seen\n";
  EXPECT_NE(inode_of(dir / "MOVIE.DAT"), before);
  ASSERT_TRUE(t.wait_stable(300ms));
  EXPECT_TRUE(t.contains("Tot. entries: 59,999")) << t.screen_text();
  EXPECT_TRUE(quit(t)) << t.screen_text();
}

}  // namespace
}  // namespace reelix
