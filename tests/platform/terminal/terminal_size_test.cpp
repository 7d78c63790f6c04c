// A terminal smaller than 80 x 25 gets a notice naming the size needed; the screen
// comes back once it is large enough; a larger one shows it at the top left.
#include <gtest/gtest.h>

#include "support/pty_terminal.h"

namespace reelix::testing {
namespace {

TEST(TerminalSize, SmallTerminalGetsTheNoticeUntilResized) {
  PtyOptions options;
  options.cols = 79;
  options.rows = 24;
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("Reelix needs a terminal of at least 80 x 25; this one is 79 x 24"))
      << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_FALSE(t.contains("PROBE READY"));

  t.resize(80, 25);
  ASSERT_TRUE(t.wait_for_text("RESIZES 1")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_EQ(t.row_text(0), "PROBE READY");
  EXPECT_FALSE(t.contains("Reelix needs"));
  EXPECT_EQ(t.cell(1, 0).text, "\u2554");
  EXPECT_EQ(t.cell(24, 79).text, "#");

  // Too narrow for the notice on one line: it wraps between words.
  t.resize(40, 25);
  ASSERT_TRUE(t.wait_for_text("this one is 40 x 25")) << t.screen_text();
  EXPECT_EQ(t.row_text(0), "Reelix needs a terminal of at least 80 x");
  EXPECT_EQ(t.row_text(1), "25; this one is 40 x 25");
}

TEST(TerminalSize, LargerTerminalShowsTheScreenAtTheTopLeft) {
  PtyOptions options;
  options.cols = 100;
  options.rows = 30;
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_EQ(t.row_text(0), "PROBE READY");
  EXPECT_EQ(t.cell(24, 79).text, "#");
  EXPECT_EQ(t.row_text(25), "");
  EXPECT_EQ(t.cell(0, 80).text, " ");
}

}  // namespace
}  // namespace reelix::testing
