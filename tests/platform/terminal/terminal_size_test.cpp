// A terminal smaller than 80 x 25 gets a notice naming the size needed; the screen
// comes back once it is large enough; a larger one shows it in its middle, mouse
// positions counted from the screen's corner there.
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
  // Asked first to grow to the screen's size; this terminal does not.
  EXPECT_LT(t.output().find("\x1b[8;25;80t"), t.output().find("Reelix needs"));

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

// The probe's screen shown with its top left corner at `top`, `left`, and nothing
// around it.
::testing::AssertionResult screen_at(const PtyTerminal& t, int top, int left) {
  const std::string margin(static_cast<std::size_t>(left), ' ');
  for (int row = 0; row < t.rows(); ++row) {
    const std::string text = t.row_text(row);
    const bool inside = row >= top && row < top + 25;
    if (!inside && !text.empty())
      return ::testing::AssertionFailure() << "row " << row << " outside: \"" << text << "\"";
    if (inside && !text.empty() && !text.starts_with(margin))
      return ::testing::AssertionFailure()
             << "row " << row << " left of the screen: \"" << text << "\"";
  }
  if (t.row_text(top) != margin + "PROBE READY")
    return ::testing::AssertionFailure() << "row " << top << ": \"" << t.row_text(top) << "\"";
  if (t.cell(top + 1, left).text != "\u2554" || t.cell(top + 24, left + 79).text != "#")
    return ::testing::AssertionFailure() << "the corners are not in place\n" << t.screen_text();
  return ::testing::AssertionSuccess();
}

TEST(TerminalSize, LargerTerminalShowsTheScreenInItsMiddle) {
  PtyOptions options;
  options.cols = 100;
  options.rows = 31;
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_TRUE(screen_at(t, 3, 10));
  // The pointer's cell is counted from the screen's corner; off the screen it stays on
  // the screen's edge.
  auto shows = [&t](int top, const std::string& text) {
    return t.wait_until([&] { return t.row_text(top + 3).find(text) != std::string::npos; }, 5s);
  };
  t.mouse_move(3 + 5, 10 + 12);
  EXPECT_TRUE(shows(3, "M 5 12 0 0")) << t.screen_text();
  t.mouse_move(1, 2);
  EXPECT_TRUE(shows(3, "M 0 0 0 0")) << t.screen_text();
  t.mouse_move(30, 99);
  EXPECT_TRUE(shows(3, "M 24 79 0 0")) << t.screen_text();

  // Centred again at every new size.
  t.resize(120, 40);
  ASSERT_TRUE(t.wait_for_text("RESIZES 1")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_TRUE(screen_at(t, 7, 20));
  t.mouse_move(7 + 5, 20 + 12);
  t.mouse_button(1, true);
  EXPECT_TRUE(shows(7, "M 5 12 1 0")) << t.screen_text();
  t.mouse_button(1, false);
  t.resize(81, 26);
  ASSERT_TRUE(t.wait_for_text("RESIZES 2")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_TRUE(screen_at(t, 0, 0));
}

}  // namespace
}  // namespace reelix::testing
