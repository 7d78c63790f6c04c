// The terminal is given back on every way out: the normal screen returns, the cursor
// shows, mouse reporting and bracketed paste stop; an end that keeps the screen leaves it readable
// above the prompt; a terminal the program cannot use is refused with one line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace reelix::testing {
namespace {

void expect_terminal_given_back(const PtyTerminal& t) {
  EXPECT_TRUE(t.cooked_mode());
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_FALSE(t.bracketed_paste());
}

// The row of the normal screen that holds `text`, or -1.
int row_with(const PtyTerminal& t, const std::string& text) {
  for (int row = 0; row < t.rows(); ++row)
    if (t.row_text(row).find(text) != std::string::npos) return row;
  return -1;
}

// Gives the probe `key` once it is ready and waits for its end. Nothing (and a failure)
// when it never got ready or did not end.
std::optional<ExitStatus> ended_by(PtyTerminal& t, const char* key) {
  if (!t.wait_for_text("PROBE READY")) {
    ADD_FAILURE() << "the probe never got ready\n" << t.screen_text();
    return std::nullopt;
  }
  t.send(key);
  return t.wait_exit();
}

TEST(TerminalExit, NormalEndBringsTheEarlierScreenBack) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  auto status = ended_by(t, "Q");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  expect_terminal_given_back(t);
  // Console output from before the full screen, in code page 437: cent sign, corner.
  EXPECT_EQ(t.row_text(0), "probe: before full screen \u00A2\u2554");
  EXPECT_EQ(t.row_text(1), "probe: ended");
  EXPECT_FALSE(t.contains("PROBE READY"));
  EXPECT_TRUE(t.scrollback().empty());
}

TEST(TerminalExit, EndWithKeepLeavesTheFinalScreenAboveThePrompt) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  auto status = ended_by(t, "K");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  expect_terminal_given_back(t);
  int final_row = row_with(t, "FINAL SCREEN");
  ASSERT_GE(final_row, 0) << t.screen_text();
  // The kept screen's row 10, column 30, in white on red.
  ScreenCell f = t.cell(final_row, 30);
  EXPECT_EQ(f.text, "F");
  EXPECT_EQ(f.pc_fg(), 15);
  EXPECT_EQ(f.pc_bg(), 4);
  // Its row 23 comes 13 rows later; its row 24 gives way to the line written after
  // the end, so that on this 25-row terminal the screen's top row stays in view.
  ASSERT_LT(final_row + 14, t.rows());
  EXPECT_EQ(row_with(t, "RESIZES 0"), final_row + 13);
  EXPECT_EQ(row_with(t, "probe: ended"), final_row + 14);
  // The screen's sample cells (row 1) are still there: on the screen or, when the
  // terminal has no more rows, scrolled into its history.
  bool samples_kept = row_with(t, "PROBE READY") >= 0;
  for (const std::string& line : t.scrollback())
    if (line.find("PROBE READY") != std::string::npos) samples_kept = true;
  EXPECT_TRUE(samples_kept);
}

class TerminalEndSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminalEndSignal, EndsCleanlyWithTheTerminalGivenBack) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_MOVE);
  ASSERT_TRUE(t.bracketed_paste());
  t.kill(GetParam());
  auto status = t.wait_exit(5s);
  ASSERT_TRUE(status) << "the probe did not end";
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  expect_terminal_given_back(t);
  EXPECT_TRUE(t.contains("probe: terminated")) << t.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalEndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST(TerminalExit, AnExceptionGivesTheTerminalBack) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  auto status = ended_by(t, "T");  // caught in main() after the platform is destroyed
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 3);
  expect_terminal_given_back(t);
  EXPECT_TRUE(t.contains("probe: caught")) << t.screen_text();
}

TEST(TerminalExit, AnExceptionNothingCatchesGivesTheTerminalBack) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  auto status = ended_by(t, "U");  // std::terminate, abort(): no destructor runs
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, SIGABRT);
  expect_terminal_given_back(t);
  EXPECT_TRUE(t.contains("probe: before full screen")) << t.screen_text();
}

struct BadTerm {
  const char* term;
  // cppcheck-suppress unusedStructMember ; read through GetParam()
  const char* message;
};

void PrintTo(const BadTerm& b, std::ostream* os) {
  *os << "TERM=" << b.term;
}

class TerminalRefused : public ::testing::TestWithParam<BadTerm> {};

TEST_P(TerminalRefused, WithAOneLineReason) {
  PtyOptions options;
  options.env["TERM"] = GetParam().term;
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  auto status = t.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 2);  // the probe's code for a PlatformError at start
  EXPECT_FALSE(t.alt_screen());
  EXPECT_TRUE(t.contains(GetParam().message)) << t.screen_text();
}

TEST(TerminalRefusedNoTty, ConsoleOutputStillWorks) {
  TempDir dir;
  std::string command = "LC_ALL=C.UTF-8 TERM=xterm-256color " + std::string(REELIX_TERMINAL_PROBE) +
                        " </dev/null >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  // The shell gives the probe no terminal on any of its standard files.
  int status = std::system(command.c_str());  // NOLINT(cert-env33-c)
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(read_file(dir / "out"), "probe: before full screen \u00A2\u2554\r\n");
  EXPECT_EQ(read_file(dir / "err"),
            "probe: Reelix needs a terminal: standard input or output is not one\n");
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TerminalRefused,
    ::testing::Values(BadTerm{"no-such-terminal",
                              "probe: Reelix cannot use TERM=\"no-such-terminal\": unknown "
                              "terminal type"},
                      BadTerm{"dumb",
                              "probe: Reelix cannot use TERM=\"dumb\": it cannot "
                              "place the cursor"}));

}  // namespace
}  // namespace reelix::testing
