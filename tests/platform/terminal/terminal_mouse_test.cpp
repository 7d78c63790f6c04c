// Mouse reports from a terminal with xterm mouse tracking: every press, release and
// motion becomes a mouse event with the pointer's cell and the buttons held, drags
// included (their reports name no button).
#include <gtest/gtest.h>

#include "support/pty_terminal.h"

namespace reelix::testing {
namespace {

TEST(TerminalMouse, ReportsCellsAndHeldButtons) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  // The first frame may reach the terminal in more than one read: wait for its mouse row.
  ASSERT_TRUE(t.wait_for_text("MOUSE ")) << t.screen_text();
  EXPECT_TRUE(t.contains("MOUSE YES")) << t.row_text(2);
  // Any-motion tracking (mode 1003), not just clicks.
  EXPECT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_MOVE);

  auto shows = [&t](const char* text) {
    return t.wait_until([&] { return t.row_text(3).find(text) != std::string::npos; }, 5s);
  };
  t.mouse_move(5, 12);
  EXPECT_TRUE(shows("M 5 12 0 0")) << t.row_text(3);
  t.mouse_button(1, true);
  EXPECT_TRUE(shows("M 5 12 1 0")) << t.row_text(3);
  t.mouse_move(7, 20);
  EXPECT_TRUE(shows("M 7 20 1 0")) << t.row_text(3);
  t.mouse_button(1, false);
  EXPECT_TRUE(shows("M 7 20 0 0")) << t.row_text(3);
  t.mouse_button(3, true);
  EXPECT_TRUE(shows("M 7 20 0 1")) << t.row_text(3);
  t.mouse_move(24, 79);
  EXPECT_TRUE(shows("M 24 79 0 1")) << t.row_text(3);
  t.mouse_button(3, false);
  EXPECT_TRUE(shows("M 24 79 0 0")) << t.row_text(3);
}

}  // namespace
}  // namespace reelix::testing
