#include "startup/opening_screen.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "services/runtime.h"
#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

// The pauses of the animation: the opening sweep, 0.5 + 1.5 s, four 0.02 s steps of
// the slide, 0.5 s, and 0.5 s between the six letters.
constexpr std::int64_t kAnimationMs = 80 + 500 + 1500 + 4 * 20 + 500 + 5 * 500;

struct Cover : ::testing::Test {
  testing::HeadlessRuntime h;
  void SetUp() override { set_palette(h.rt); }
};

TEST_F(Cover, RunsItsPausesThenWaitsTwoSecondsForAKey) {
  COVER(h.rt);
  EXPECT_EQ(h.clock().now_ms(), kAnimationMs + 2000);
  EXPECT_TRUE(h.rt.screen.cursor_visible());
  EXPECT_EQ(h.rt.screen.colour(), (Colour{code::BG, code::N}));
}

TEST_F(Cover, KeysDoNotShortenTheAnimationButEndTheFinalWait) {
  h.console().at(1000).key('x').key('y');
  COVER(h.rt);
  EXPECT_EQ(h.clock().now_ms(), kAnimationMs);
  EXPECT_EQ(h.rt.keyboard.inkey(), 'y') << "the first key ended the wait; the next still waits";
}

TEST_F(Cover, LeavesThePanelSlidDownTheLettersAndTheStatusLine) {
  COVER(h.rt);
  // The panel stood at rows 8 to 14 and slid four rows down.
  EXPECT_EQ(h.video().at(12, 9).ch, 0xDA);
  EXPECT_EQ(h.video().at(18, 70).ch, 0xD9);
  EXPECT_EQ(h.video().at(8, 9).ch, ' ');
  // Its shadow came along: dark grey two columns right, one row down.
  EXPECT_EQ(h.attr(19, 72), 0x08);
  const std::string status = "  Mouse Driver (Off)        OnLine Help (Off)  ";
  EXPECT_EQ(h.text(24, 16, 16 + static_cast<int>(status.size()) - 1), status);
  EXPECT_EQ(h.attr(24, 20), 0x74);
  // Each letter: light-shade strokes on white-on-blue, within its nine columns.
  for (int col : kGlyphColumns) {
    int strokes = 0;
    for (int r = 3; r <= 8; ++r)
      for (int c = col; c < col + kGlyphCols; ++c)
        if (h.video().at(r, c).ch == 0xB0) {
          ++strokes;
          EXPECT_EQ(h.attr(r, c), 0x1F);
        }
    EXPECT_GT(strokes, 10) << "letter at column " << col;
  }
}

TEST(CoverGlyphs, StrokesAreTwoWideWithAShadowRightAndBelow) {
  for (const Glyph& g : title_glyphs()) {
    for (int r = 0; r < kGlyphRows; ++r) {
      const std::string& line = g[static_cast<std::size_t>(r)];
      ASSERT_EQ(line.size(), static_cast<std::size_t>(kGlyphCols));
      for (int c = 0; c < kGlyphCols; ++c) {
        auto ch = static_cast<unsigned char>(line[static_cast<std::size_t>(c)]);
        EXPECT_TRUE(ch == ' ' || ch == 0xB0 || ch == 0xDB || ch == 0xDC || ch == 0xDF);
        // Runs of strokes are two cells at least.
        if (ch == 0xB0 && (c == 0 || static_cast<unsigned char>(line[c - 1]) != 0xB0)) {
          EXPECT_EQ(static_cast<unsigned char>(line[c + 1]), 0xB0) << "row " << r;
        }
      }
    }
    // Nothing but shadow in the last row and the last column.
    for (char ch : g[kGlyphRows - 1]) EXPECT_NE(static_cast<unsigned char>(ch), 0xB0);
  }
}

}  // namespace
}  // namespace reelix
