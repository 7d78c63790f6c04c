// Keys typed on a real terminal (xterm-256color, encoded by the emulator as xterm
// would send them, and the forms other terminals send whatever TERM says) reach the
// program as its own key codes; a sequence the program has no code for reaches it not
// at all.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "support/pty_terminal.h"

namespace reelix::testing {
namespace {

struct Typed {
  const char* name;
  std::function<void(PtyTerminal&)> send;
  int code;
};

auto key(int k, int mods = VTERM_MOD_NONE) {
  return [k, mods](PtyTerminal& t) { t.press(k, mods); };
}
auto bytes(std::string b) {
  return [b = std::move(b)](PtyTerminal& t) { t.send(b); };
}

// Sends one key and waits for the probe to show it as its n-th key.
::testing::AssertionResult shows_key(PtyTerminal& t, const Typed& k, int n) {
  k.send(t);
  std::string want = "LAST " + std::to_string(k.code) + " #" + std::to_string(n);
  if (t.wait_until([&] { return t.row_text(3).starts_with(want); }, 5s))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << k.name << ": expected \"" << want << "\", the probe shows \"" << t.row_text(3) << "\"";
}

TEST(TerminalKeys, DecodesToTheProgramsCodes) {
  const Typed keys[] = {
      {"F1", key(VTERM_KEY_FUNCTION(1)), 28},
      {"F2", key(VTERM_KEY_FUNCTION(2)), -1},
      {"F10", key(VTERM_KEY_FUNCTION(10)), -9},
      {"Enter", key(VTERM_KEY_ENTER), 13},
      {"Ctrl+Enter (^J)", bytes("\n"), 10},
      {"Ctrl+Enter (CSI u)", key(VTERM_KEY_ENTER, VTERM_MOD_CTRL), 10},
      {"Ctrl+Enter (modifyOtherKeys)", bytes("\x1b[27;5;13~"), 10},
      {"Tab", key(VTERM_KEY_TAB), 9},
      {"Shift+Tab", key(VTERM_KEY_TAB, VTERM_MOD_SHIFT), 271},
      {"Up", key(VTERM_KEY_UP), 5},
      {"Down", key(VTERM_KEY_DOWN), 24},
      {"Left", key(VTERM_KEY_LEFT), 19},
      {"Right", key(VTERM_KEY_RIGHT), 4},
      {"Home", key(VTERM_KEY_HOME), 1},
      {"End", key(VTERM_KEY_END), 6},
      {"PgUp", key(VTERM_KEY_PAGEUP), 18},
      {"PgDn", key(VTERM_KEY_PAGEDOWN), 3},
      {"Ins", key(VTERM_KEY_INS), 22},
      {"Del", key(VTERM_KEY_DEL), 7},
      {"Backspace (DEL)", key(VTERM_KEY_BACKSPACE), 8},
      {"Backspace (^H)", bytes("\x08"), 8},
      {"Ctrl+Home", key(VTERM_KEY_HOME, VTERM_MOD_CTRL), 29},
      {"Ctrl+End", key(VTERM_KEY_END, VTERM_MOD_CTRL), 23},
      {"Ctrl+PgUp", key(VTERM_KEY_PAGEUP, VTERM_MOD_CTRL), 31},
      {"Ctrl+PgDn", key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL), 30},
      {"Ctrl+Left", key(VTERM_KEY_LEFT, VTERM_MOD_CTRL), 26},
      {"Ctrl+Right", key(VTERM_KEY_RIGHT, VTERM_MOD_CTRL), 2},
      {"a", bytes("a"), 97},
      {"z", bytes("z"), 122},
      {"Space", bytes(" "), 32},
      {"Ctrl+C", bytes("\x03"), 3},
      {"Ctrl+S", bytes("\x13"), 19},
      {"e acute (UTF-8)", [](PtyTerminal& t) { t.type(U'\u00E9'); }, 0x82},
      // As tmux, rxvt, the linux console and older xterms send them.
      {"Home (tmux, vt220)", bytes("\x1b[1~"), 1},
      {"End (tmux, vt220)", bytes("\x1b[4~"), 6},
      {"Home (rxvt)", bytes("\x1b[7~"), 1},
      {"End (rxvt)", bytes("\x1b[8~"), 6},
      {"Home (CSI)", bytes("\x1b[H"), 1},
      {"Up (SS3)", bytes("\x1bOA"), 5},
      {"F1 (linux)", bytes("\x1b[[A"), 28},
      {"F5 (vt220)", bytes("\x1b[15~"), -4},
      {"Ctrl+Home (tmux)", bytes("\x1b[1;5H"), 29},
      {"Ctrl+End (rxvt)", bytes("\x1b[8^"), 23},
      {"Ctrl+PgDn (vt220)", bytes("\x1b[6;5~"), 30},
  };
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  int n = 0;
  for (const Typed& k : keys) EXPECT_TRUE(shows_key(t, k, ++n));
  // Ctrl+C was a key like any other: the probe is still there to quit.
  t.send("Q");
  auto status = t.wait_exit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST(TerminalKeys, AnUnknownSequenceIsNeitherTypedNorEsc) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  // F11, Ctrl+Up, Alt+Home, a focus report and a number no key has, split across
  // writes as a slow line may deliver them, then a key.
  t.send("\x1b[23~\x1b[1;5A\x1b");
  t.pump(5ms);
  t.send("[1;3H\x1b[I\x1b[9");
  t.pump(5ms);
  t.send("9~a");
  ASSERT_TRUE(t.wait_for_text("LAST 97 #1")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_EQ(t.row_text(4), "KEY 97");
  EXPECT_EQ(t.row_text(5), "");
}

// On the real terminal: a control string is swallowed, a sequence whose bytes come
// apart (longer than a lone Esc waits) is still its key, and a paste arrives as pasted
// characters, its line break a blank, since the program turned bracketed paste on
// (the probe counts them with the keys).
TEST(TerminalKeys, ControlStringsSplitSequencesAndPastes) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  EXPECT_TRUE(t.bracketed_paste());
  t.send("\x1b]0;hello\x07\x1bP1$r0m\x1b\\\x1b[");
  t.pump(60ms);
  t.send("C");
  ASSERT_TRUE(t.wait_for_text("LAST 4 #1")) << t.screen_text();
  t.paste("ab\r\nc\x1b[A");
  t.send("z");
  ASSERT_TRUE(t.wait_for_text("LAST 122 #6")) << t.screen_text();
  const char* rows[] = {"KEY 4", "PASTE 97", "PASTE 98", "PASTE 32", "PASTE 99", "KEY 122", ""};
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
    EXPECT_EQ(t.row_text(4 + i), rows[i]) << t.screen_text();
}

TEST(TerminalKeysTiming, EscIsReportedWithin50Ms) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  // The best of three, so that a busy machine's scheduling does not decide it.
  auto best = std::chrono::milliseconds::max();
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(t.wait_stable(50ms));
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(shows_key(t, {"Esc", key(VTERM_KEY_ESCAPE), 27}, n));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - sent);
    best = std::min(best, took);
  }
  EXPECT_LT(best.count(), 50);
}

}  // namespace
}  // namespace reelix::testing
