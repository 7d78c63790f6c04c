// The terminal backend's cost: waiting for a key uses no CPU (it blocks in poll), a
// changed cell sends a few bytes rather than a redraw, a frame goes out in one write
// however much of the screen it changes, and unforced frames are limited to about 30 a
// second.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/pty_terminal.h"

namespace reelix::testing {
namespace {

TEST(TerminalCostTiming, WaitingForAKeyUsesNoCpu) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  double before = t.cpu_seconds();
  t.pump(2000ms);
  EXPECT_LT(t.cpu_seconds() - before, 0.05);
  EXPECT_TRUE(t.running());
}

class TerminalMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    PtyOptions options;
    options.args = {"--measure"};
    t = std::make_unique<PtyTerminal>(REELIX_TERMINAL_PROBE, options);
    ASSERT_TRUE(t->wait_for_text("PROBE READY")) << t->screen_text();
    ASSERT_TRUE(t->wait_stable());
  }
  std::unique_ptr<PtyTerminal> t;
};

TEST_F(TerminalMeasure, OneChangedCellSendsAFewDozenBytes) {
  for (const char* want : {"A", "B", "A"}) {
    std::size_t before = t->output().size();
    const std::int64_t writes = t->write_calls();
    t->send("x");
    ASSERT_TRUE(t->wait_until([&] { return t->cell(12, 40).text == want; }));
    ASSERT_TRUE(t->wait_stable(100ms));
    EXPECT_LT(t->output().size() - before, 48u) << t->output().substr(before);
    EXPECT_EQ(t->write_calls() - writes, 1);
  }
}

TEST_F(TerminalMeasure, AFrameGoesOutInOneWrite) {
  ASSERT_GE(t->write_calls(), 0) << "the system does not count write calls";
  // 400 cells spread over the screen, in eight colours: many cursor moves and colour
  // changes, several kilobytes, all in one write.
  // The n-th press writes letter n + row (modulo 26) on each row.
  auto letter = [](int n, int row) {
    return std::string(1, static_cast<char>('a' + (n + row) % 26));
  };
  for (int n = 1; n <= 2; ++n) {
    const std::size_t before = t->output().size();
    const std::int64_t writes = t->write_calls();
    t->send("s");
    ASSERT_TRUE(t->wait_until([&] { return t->cell(0, 0).text == letter(n, 0); }));
    ASSERT_TRUE(t->wait_stable(100ms));
    EXPECT_EQ(t->cell(24, 75).text, letter(n, 24));
    EXPECT_EQ(t->cell(3, 10).pc_bg(), 3);
    EXPECT_GT(t->output().size() - before, 2000u);
    EXPECT_EQ(t->write_calls() - writes, 1);
  }
}

// The same terminal; the frames are limited by time, so the suite is a timing one.
class TerminalMeasureTiming : public TerminalMeasure {};

TEST_F(TerminalMeasureTiming, UnforcedFramesAreLimited) {
  std::size_t before = t->output().size();
  t->send("b");
  ASSERT_TRUE(t->wait_for_text("BURST DONE"));
  ASSERT_TRUE(t->wait_stable(100ms));
  EXPECT_EQ(t->row_text(12), "FRAME 999");
  // Every one of the 1000 frames changes the counter; sent at once they would take
  // several kilobytes. A burst that lasts a few frames' time sends a few.
  EXPECT_LT(t->output().size() - before, 1000u);
}

}  // namespace
}  // namespace reelix::testing
