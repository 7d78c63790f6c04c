// The built program on a real terminal: a pty read back through libvterm. Start to the
// main menu with its colours, help over it with a shadow, the mouse, quitting back to
// the shell's screen, the error box that outlives the program, and the record
// operations with the pop-up title list and what it sends to the terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "program_on_pty.h"
#include "storage/catalogue_fixture.h"
#include "storage/table/table.h"
#include "stored_catalogue.h"
#include "support/pty_terminal.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::answer;
using testing::form;
using testing::kProgram;
using testing::menu_back;
using testing::menu_shown;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::start;
using testing::write_large_catalogue;
using namespace std::chrono_literals;

TEST(TerminalProgram, MainMenuHelpAndQuitGiveTheShellScreenBack) {
  testing::TempDir dir;
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  EXPECT_TRUE(t.alt_screen());
  // The menu window: frame 4 corners, the heading, items blue on light grey and the bar
  // bright white on black on the first item.
  EXPECT_EQ(t.cell(3, 28).text, "\u2552");
  EXPECT_EQ(t.cell(5, 28).text, "\u255e");
  EXPECT_NE(t.row_text(4).find("Main Menu"), std::string::npos);
  EXPECT_EQ(t.cell(7, 33).pc_fg(), 1);
  EXPECT_EQ(t.cell(7, 33).pc_bg(), 7);
  EXPECT_EQ(t.cell(6, 33).pc_fg(), 15);
  EXPECT_EQ(t.cell(6, 33).pc_bg(), 0);
  // The screen's frame of dark shades, and the status box.
  EXPECT_EQ(t.cell(10, 0).text, "\u2593");
  EXPECT_NE(t.row_text(21).find("Tot. entries: 0"), std::string::npos);

  t.press(VTERM_KEY_FUNCTION(1));
  ASSERT_TRUE(t.wait_for_text("Reelix On-Line Help System", 5s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  EXPECT_EQ(t.cell(2, 2).text, "\u250c");
  EXPECT_EQ(t.cell(11, 40).text, "\u2518");
  // The shadow, two columns right and a row down, keeps what it covers in dark grey on
  // black: here the menu's left frame and a piece of "Print entries".
  EXPECT_EQ(t.cell(12, 28).text, "\u2502");
  EXPECT_EQ(t.cell(12, 28).pc_fg(), 8);
  EXPECT_EQ(t.cell(12, 28).pc_bg(), 0);
  EXPECT_EQ(t.cell(12, 33).text, "P");
  EXPECT_EQ(t.cell(12, 33).pc_fg(), 8);
  EXPECT_EQ(t.cell(12, 33).pc_bg(), 0);

  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("On-Line Help"); }, 5s));
  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(14, 33).pc_bg() == 0; }, 5s))
      << "Esc moves the bar to Quit to DOS";
  t.press(VTERM_KEY_ENTER);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.contains("SHELL LINE BEFORE"));
  EXPECT_FALSE(t.contains("Main Menu"));
  EXPECT_TRUE(t.cooked_mode());
}

// On a large catalogue the index builds take long: what announces them is on the
// terminal while they run, not only after.
TEST(TerminalProgram, LongIndexBuildsShowTheirNoticeWhileTheyRun) {
  testing::TempDir dir;
  write_large_catalogue(dir.path(), 60'000);
  PtyTerminal t = start(dir.path());
  // The last of the four indexes is written at the end of the work.
  const auto last_index = dir / "MOVIE.D4X";
  ASSERT_TRUE(t.wait_for_text("Creating Index files", 30s)) << t.screen_text();
  EXPECT_FALSE(std::filesystem::exists(last_index)) << "the notice came only after the work";
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  EXPECT_NE(t.row_text(21).find("Tot. entries: 60,000"), std::string::npos) << t.screen_text();

  std::filesystem::remove(last_index);
  t.send("r\r");
  ASSERT_TRUE(t.wait_for_text(" Re-Indexing database ", 30s)) << t.screen_text();
  EXPECT_FALSE(std::filesystem::exists(last_index)) << "the window came only after the work";
  // The status box is drawn again once the work is done, without the window.
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("Re-Indexing database"); }, 60s));
  EXPECT_TRUE(std::filesystem::exists(last_index));
  t.send("q\r");
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

TEST(TerminalProgram, TheOpenErrorBoxStaysOnTheScreenAfterTheProgramEnds) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "MOVIE.DAT");
  PtyTerminal t = start(dir.path());
  auto status = t.wait_exit(30s);
  ASSERT_TRUE(status.has_value()) << t.screen_text();
  EXPECT_TRUE(status->exited);
  EXPECT_NE(status->code, 0);
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.contains("*** SYSTEM ERROR ***")) << t.screen_text();
  EXPECT_TRUE(t.contains("File Open Error"));
  EXPECT_TRUE(t.contains("open error 5"));
  EXPECT_TRUE(t.contains("Error USE in File C:MOVIE.DAT"));
  EXPECT_TRUE(t.contains("[..PUBLIC_M..]"));
  EXPECT_TRUE(t.contains("System Aborted ..."));
  EXPECT_TRUE(t.cooked_mode());
}

// The kept screen leaves its bottom row to the prompt, as the box's cursor on row 23
// asks, so on a 25-row terminal its top row stays in view and the box keeps its rows;
// a terminal without an alternate screen is cleared first, so the box stands alone.
TEST(TerminalProgram, TheErrorBoxKeepsItsTopRowWithThePromptBelow) {
  for (const char* term : {"xterm-256color", "vt100"}) {
    SCOPED_TRACE(term);
    testing::TempDir dir;
    std::filesystem::create_directory(dir / "MOVIE.DAT");
    PtyTerminal t = start(dir.path(), 80, 25, term, "printf PROMPT");
    ASSERT_TRUE(t.wait_exit(30s).has_value()) << t.screen_text();
    // The opening screen's top frame row, then the box in its own rows.
    EXPECT_EQ(t.row_text(0).substr(0, 9), "\u250c\u2500\u2500") << t.screen_text();
    EXPECT_NE(t.row_text(8).find("*** SYSTEM ERROR ***"), std::string::npos);
    EXPECT_NE(t.row_text(14).find("System Aborted ..."), std::string::npos);
    EXPECT_EQ(t.row_text(24), "PROMPT");
  }
}

// Terminals without an alternate screen: what the shell had cannot come back, so
// quitting leaves a clean screen with the prompt at the top left. Their colours come
// from their description: none on a vt100, which gets the monochrome palette.
TEST(TerminalProgram, WithoutAnAlternateScreenQuittingLeavesACleanScreen) {
  const std::pair<const char*, const char*> cases[] = {{"vt100", "Color: Off"},
                                                       {"linux", "Color: On"}};
  for (const auto& [term, colour] : cases) {
    SCOPED_TRACE(term);
    testing::TempDir dir;
    PtyTerminal t = start(dir.path(), 80, 25, term, "echo PROMPT");
    ASSERT_TRUE(menu_shown(t)) << t.screen_text();
    ASSERT_TRUE(t.wait_stable(300ms));
    EXPECT_NE(t.row_text(19).find(colour), std::string::npos) << t.row_text(19);
    t.press(VTERM_KEY_ESCAPE);
    t.press(VTERM_KEY_ENTER);
    auto status = t.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << t.screen_text();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(t.row_text(0), "PROMPT") << t.screen_text();
    for (int row = 1; row < t.rows(); ++row) EXPECT_EQ(t.row_text(row), "") << "row " << row;
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_TRUE(t.cooked_mode());
  }
}

// The terminal does not hold the pointer to the menu: a click on the status box, above
// or below the window only focuses the window and chooses nothing (the last item, Quit
// to DOS, is the nearest one to the status box); over the items the bar follows the
// pointer and a left click chooses.
TEST(TerminalProgram, ThePointerMovesTheBarAndOnlyAClickOnAnItemChooses) {
  testing::TempDir dir;
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  ASSERT_NE(t.mouse_mode(), 0) << "the program asked for mouse reports";
  for (const auto& [row, col] : {std::pair{20, 10}, std::pair{1, 40}, std::pair{17, 35}}) {
    t.mouse_move(row, col);
    t.mouse_button(1, true);
    t.mouse_button(1, false);
    t.wait_stable(300ms);
    ASSERT_TRUE(t.running()) << "a click at " << row << ", " << col << " chose an item";
    // The items as they were: the bar on the first, each other's hot letter marked.
    EXPECT_TRUE(testing::screen_shows(t, 6, 29, R"(
    View an entry
     Add an entry
    Edit an entry
   Delete an entry
    Search entries
     List entries
    Print entries
  Re-Index database
     Quit to DOS
)",
                                      R"(
bbbbbbbbbbbbbbbbbbbbbb
iiiiihiiiiiiiiiiiiiiii
iiiihiiiiiiiiiiiiiiiii
iiihiiiiiiiiiiiiiiiiii
iiiihiiiiiiiiiiiiiiiii
iiiiihiiiiiiiiiiiiiiii
iiiihiiiiiiiiiiiiiiiii
iihiiiiiiiiiiiiiiiiiii
iiiiihiiiiiiiiiiiiiiii
)",
                                      {{'b', 0x0F}, {'i', 0x71}, {'h', 0x74}}))
        << "after a click at " << row << ", " << col;
  }
  // Onto "Quit to DOS": the bar follows the pointer's row.
  t.mouse_move(14, 35);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(14, 33).pc_bg() == 0; }, 5s)) << t.screen_text();
  EXPECT_EQ(t.cell(6, 33).pc_bg(), 7) << "the first item is no longer highlighted";
  t.mouse_button(1, true);
  t.mouse_button(1, false);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << t.screen_text();
  EXPECT_EQ(status->code, 0);
}

TEST(TerminalProgram, SigtermInTheMenuEndsCleanlyWithTheShellScreenBack) {
  testing::TempDir dir;
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  t.kill(SIGTERM);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 143);
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.contains("SHELL LINE BEFORE"));
  EXPECT_TRUE(t.cooked_mode());
  // The table was closed: its header carries a whole, committed count.
  EXPECT_EQ(std::filesystem::file_size(dir / "MOVIE.DAT"), 515u);
}

// The first scroll region set (ESC [ top ; bottom r) or scroll (reverse index ESC M,
// ESC [ n S/T/L/M) in `out`, or "".
std::string first_scroll_sequence(const std::string& out) {
  for (std::size_t at = out.find('\x1b'); at != std::string::npos; at = out.find('\x1b', at + 1)) {
    if (out.compare(at, 2, "\x1bM") == 0) return "\x1bM";
    if (out.compare(at, 2, "\x1b[") != 0) continue;
    std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && std::string_view("rSTLM").find(out[end]) != std::string::npos)
      return out.substr(at, end + 1 - at);
  }
  return "";
}

// Most terminal windows open at 80 x 24: the program asks the terminal to grow by a row
// before anything of its screen, and shows its menu, never the notice, when the terminal
// follows; one that does not follow gets the notice as any terminal too small.
TEST(TerminalProgram, An80x24TerminalIsAskedToGrowBeforeTheNotice) {
  constexpr std::string_view kRequest = "\x1b[8;25;80t";
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "the terminal follows" : "it does not");
    testing::TempDir dir;
    PtyTerminal t = start(dir.path(), 80, 24);
    ASSERT_TRUE(t.wait_until([&] { return t.output().find(kRequest) != std::string::npos; }, 10s))
        << t.screen_text();
    EXPECT_FALSE(t.contains("Reelix")) << "the request comes first";
    if (follows) {
      t.resize(80, 25);
      ASSERT_TRUE(menu_shown(t)) << t.screen_text();
      EXPECT_EQ(t.output().find("Reelix needs"), std::string::npos) << t.screen_text();
    } else {
      ASSERT_TRUE(
          t.wait_for_text("Reelix needs a terminal of at least 80 x 25; this one is 80 x 24", 10s))
          << t.screen_text();
      t.resize(80, 25);
      ASSERT_TRUE(menu_shown(t)) << t.screen_text();
    }
    t.send("q\r");
    auto status = t.wait_exit(20s);
    ASSERT_TRUE(status.has_value()) << t.screen_text();
    EXPECT_EQ(status->code, 0);
  }
}

// Started in a pane too small, then enlarged: the terminal's scroll region follows the
// new size, so nothing of the program's screen spills onto the shell's when it quits.
TEST(TerminalProgram, QuittingAfterAStartInATooSmallPaneGivesTheShellScreenBack) {
  testing::TempDir dir;
  // As inside tmux, whose terminal type sets the scroll region when it starts.
  PtyTerminal t = start(dir.path(), 79, 24, "screen");
  ASSERT_TRUE(t.wait_for_text("Reelix needs a terminal of at least 80 x 25", 10s))
      << t.screen_text();
  const std::size_t before_resize = t.output().size();
  t.resize(80, 25);
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(300ms));
  t.press(VTERM_KEY_DOWN);
  t.press(VTERM_KEY_DOWN);
  t.press(VTERM_KEY_ESCAPE);
  t.press(VTERM_KEY_ENTER);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << t.screen_text();
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(t.alt_screen());
  EXPECT_EQ(t.row_text(0), "SHELL LINE BEFORE") << t.screen_text();
  for (int row = 1; row < t.rows(); ++row) EXPECT_EQ(t.row_text(row), "") << "row " << row;
  EXPECT_TRUE(t.scrollback().empty());
  // Terminals such as tmux keep the scroll region through a resize, so the program
  // sets it for the new size before it scrolls anything.
  std::string first = first_scroll_sequence(t.output().substr(before_resize));
  EXPECT_TRUE(first.empty() || first == "\x1b[1;25r") << "ESC" << first.substr(1);
  // tmux reflows what the alternate screen still holds onto the shell's screen when
  // the size changed since it was entered: it is cleared (ESC [H ESC [J for this
  // terminal type) after the menu's last drawing and before it is left.
  const std::string& out = t.output();
  std::size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  std::size_t cleared = out.rfind("\x1b[H\x1b[J", left);
  ASSERT_NE(cleared, std::string::npos);
  std::size_t menu = out.rfind("to DOS", left);  // the last item, its hot letter apart
  ASSERT_NE(menu, std::string::npos);
  EXPECT_GT(cleared, menu);
}

// The first child of process `pid` (the program the shell runs), or -1.
pid_t child_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = -1;
  in >> child;
  return child;
}

std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FatalSignal {
  int sig;
  bool ends_cleanly;  // closes the tables and exits 128 + sig; else a crash restores
};

void PrintTo(const FatalSignal& f, std::ostream* os) {
  *os << sigabbrev_np(f.sig);
}

class TerminalProgramSignal : public ::testing::TestWithParam<FatalSignal> {};

// Any signal that ends the process leaves the terminal as the shell had it: the same
// line modes (stty -g), the cursor shown, the alternate screen and mouse reports off.
TEST_P(TerminalProgramSignal, LeavesTheTerminalAsTheShellHadIt) {
  testing::TempDir dir;
  PtyOptions o;
  o.working_dir = dir.path();
  o.env["REELIX_SOUND"] = "off";
  o.args = {"-c", std::string("stty -g >before; echo SHELL LINE BEFORE; ") + kProgram +
                      "; echo \"STATUS $?\"; stty -g >after"};
  PtyTerminal t("/bin/sh", o);
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  ASSERT_NE(t.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  pid_t program = child_of(t.pid());
  ASSERT_GT(program, 0);
  ::kill(program, GetParam().sig);
  ASSERT_TRUE(t.wait_exit(20s).has_value()) << t.screen_text();
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  // Keypad-transmit mode (xterm's smkx \e[?1h, rmkx \e[?1l) is off again.
  EXPECT_GT(t.output().rfind("\x1b[?1l"), t.output().rfind("\x1b[?1h"));
  ASSERT_FALSE(read_text(dir / "before").empty());
  EXPECT_EQ(read_text(dir / "after"), read_text(dir / "before"));
  if (GetParam().ends_cleanly) {
    EXPECT_TRUE(t.contains("SHELL LINE BEFORE")) << t.screen_text();
    EXPECT_TRUE(t.contains("STATUS " + std::to_string(128 + GetParam().sig))) << t.screen_text();
    EXPECT_EQ(std::filesystem::file_size(dir / "MOVIE.DAT"), 515u) << "the table was closed";
  } else {
    EXPECT_FALSE(t.contains("STATUS 0")) << t.screen_text();
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalProgramSignal,
                         ::testing::Values(FatalSignal{SIGHUP, true}, FatalSignal{SIGINT, true},
                                           FatalSignal{SIGQUIT, true}, FatalSignal{SIGTERM, true},
                                           FatalSignal{SIGPIPE, true}, FatalSignal{SIGUSR1, true},
                                           FatalSignal{SIGALRM, true}, FatalSignal{SIGSEGV, false},
                                           FatalSignal{SIGABRT, false}, FatalSignal{SIGBUS, false}),
                         [](const ::testing::TestParamInfo<FatalSignal>& param) {
                           return std::string(sigabbrev_np(param.param.sig));
                         });

// A terminal that goes away while SIGHUP is blocked: the input reports the hang-up
// for ever, and the program ends as if SIGHUP had come instead of polling it.
TEST(TerminalProgram, AClosedTerminalEndsTheProgramEvenWithSighupBlocked) {
  testing::TempDir dir;
  PtyOptions o;
  o.working_dir = dir.path();
  o.env["REELIX_SOUND"] = "off";
  o.blocked_signals = {SIGHUP};
  PtyTerminal t(kProgram, o);
  ASSERT_TRUE(menu_shown(t)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  double before = t.cpu_seconds();
  t.hang_up();
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value()) << "still running after the terminal closed";
  EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
  EXPECT_EQ(status->code, 129);
  EXPECT_LT(status->cpu_seconds - before, 2.0);
  EXPECT_EQ(std::filesystem::file_size(dir / "MOVIE.DAT"), 515u) << "the table was closed";
}

TEST(TerminalProgram, AddFindEditDeleteAndView) {
  testing::TempDir dir;
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(t.wait_for_text("Quit to DOS", 30s)) << t.screen_text();

  t.send("a\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  t.send(form("Star Wars", "o\rSpace\x19\r"));
  answer(t, "All information correct", "\r");
  answer(t, "Add another", "y\r");
  t.send(form("Alien", "h\r"));
  answer(t, "All information correct", "\r");
  answer(t, "Add another", "y\r");
  t.send(form("Casablanca", "d\r"));
  answer(t, "All information correct", "\r");
  answer(t, "Add another", "\r");
  ASSERT_TRUE(menu_back(t)) << t.screen_text();
  EXPECT_TRUE(t.contains("Tot. entries: 3")) << t.screen_text();

  t.send("e\r");
  ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
  t.press(VTERM_KEY_FUNCTION(10));
  ASSERT_TRUE(t.wait_for_text("TapeID", 10s)) << t.screen_text();
  t.send("al");
  ASSERT_TRUE(t.wait_until([&] { return t.row_text(21).find("al ") != std::string::npos; }))
      << t.screen_text();
  EXPECT_NE(t.row_text(15).find("Alien"), std::string::npos) << t.screen_text();
  EXPECT_EQ(t.cell(15, 20).pc_bg(), 3) << "the bar on it, on cyan";
  t.send("\r");
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("TapeID"); })) << t.screen_text();
  EXPECT_NE(t.row_text(9).find("Title : Alien"), std::string::npos) << t.screen_text();
  t.send("\r");
  ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
  t.send(form("Aliens", "\r"));
  answer(t, "All information correct", "\r");
  ASSERT_TRUE(menu_back(t)) << t.screen_text();

  t.send("d\r");
  ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
  t.send("casablanca\r");
  ASSERT_TRUE(t.wait_for_text("Do you wish to delete this entry", 20s)) << t.screen_text();
  t.press(VTERM_KEY_RIGHT);
  t.send("\r");
  ASSERT_TRUE(menu_back(t)) << t.screen_text();
  EXPECT_TRUE(t.contains("Tot. entries: 2")) << t.screen_text();

  for (const char* title : {"aliens", "STAR WARS"}) {
    t.send("v\r");
    ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
    t.send(std::string(title) + "\r");
    ASSERT_TRUE(t.wait_for_text("Press any key to Return to Menu", 20s)) << t.screen_text();
    t.send(" ");
    ASSERT_TRUE(menu_back(t)) << t.screen_text();
  }

  t.send("q\r");
  auto status = t.wait_exit(20s);
  ASSERT_TRUE(status.has_value()) << t.screen_text();
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{{"Star Wars", "Space"},
                                                              {"Aliens", "Horror"}}));
  testing::expect_indexes_sound(dir.path());
}

TEST(TerminalProgram, APopUpListMoveAndScrollSendOnlyWhatChanged) {
  testing::TempDir dir;
  {
    WorkArea wa;
    WorkArea::create_table(dir / "MOVIE.DAT", testing::catalogue_fields(), Date{2026, 1, 1});
    testing::open_catalogue(wa, dir.path());
    for (int n = 1; n <= 12; ++n) {
      wa.append_blank();
      wa.store_field("TITLE", "Title " + std::to_string(100 + n));
      wa.store_field("TAPE_ID", std::to_string(n));
    }
    wa.close();
  }
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(t.wait_for_text("Quit to DOS", 30s)) << t.screen_text();
  t.send("v\r");
  ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
  t.press(VTERM_KEY_FUNCTION(10));
  ASSERT_TRUE(t.wait_for_text("TapeID", 10s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));

  // Sends Down and returns the bytes the terminal got for it.
  auto down = [&](const std::function<bool()>& shown) {
    const std::size_t before = t.output().size();
    t.press(VTERM_KEY_DOWN);
    EXPECT_TRUE(t.wait_until(shown)) << t.screen_text();
    EXPECT_TRUE(t.wait_stable(200ms));
    return t.output().size() - before;
  };
  auto bar_on = [&](int row) { return t.cell(row, 20).pc_bg() == 3; };
  const std::size_t move = down([&] { return bar_on(16); });
  down([&] { return bar_on(17); });
  down([&] { return bar_on(18); });
  down([&] { return bar_on(19); });
  const std::size_t scroll =
      down([&] { return t.row_text(19).find("Title 106") != std::string::npos; });
  EXPECT_NE(t.row_text(15).find("Title 102"), std::string::npos) << t.screen_text();
  // A move redraws two rows of 60 cells, a scroll the five list rows and the search
  // field; a cell costs a few bytes at most, never a redraw of the window (11 x 63).
  EXPECT_LT(move, 2u * 60 * 6);
  EXPECT_LT(scroll, 6u * 60 * 6);
  std::cout << "pop-up list, bytes to the terminal: one-line move " << move << ", one-line scroll "
            << scroll << "\n";
  ::testing::Test::RecordProperty("move_bytes", static_cast<int>(move));
  ::testing::Test::RecordProperty("scroll_bytes", static_cast<int>(scroll));

  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("TapeID"); })) << t.screen_text();
  t.send("\r");  // an empty title gives up
  ASSERT_TRUE(menu_back(t)) << t.screen_text();
  t.send("q\r");
  auto status = t.wait_exit(20s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace reelix
