// The whole-screen picture comparison the screen tests rely on: it must fail, and say
// where, whenever text or a named colour differs.
#include "support/screen_picture.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

using testing::screen_shows;

// "╔═╗" in bright white on blue at row 2, columns 5 to 7, "Hi" below it in grey on black.
VideoBuffer sample() {
  VideoBuffer v;
  v.put(2, 5, {0xC9, 0x1F});
  v.put(2, 6, {0xCD, 0x1F});
  v.put(2, 7, {0xBB, 0x1F});
  v.put(3, 5, {'H', 0x07});
  v.put(3, 6, {'i', 0x07});
  return v;
}

const testing::ColourLegend kLegend{{'w', 0x1F}, {'n', 0x07}};

TEST(ScreenPicture, MatchesTextAndNamedColours) {
  const VideoBuffer v = sample();
  EXPECT_TRUE(screen_shows(v, 2, 5, "\n╔═╗\nHi\n"));
  EXPECT_TRUE(screen_shows(v, 2, 5, "╔═╗\nHi ", "www\nnnn", kLegend));
  EXPECT_TRUE(screen_shows(v, 2, 5, "╔═╗\nHi", "w w\n n", kLegend));  // blanks: not checked
  EXPECT_TRUE(screen_shows(v, 1, 4, "\n\n ╔═╗\n Hi\n"));  // an empty first line is a row
}

TEST(ScreenPicture, EachDifferenceFailsAndNamesTheCell) {
  struct Case {
    const char* what;
    std::string_view text, colours, message;
  };
  const Case cases[] = {
      {"a character", "╔═╗\nHo", "", "row 3, column 6: 'o' expected, 'i' shown"},
      {"a blank the picture implies", "╔═╗\nH", "", "row 3, column 6: ' ' expected, 'i' shown"},
      {"a shifted picture", "═╗\nHi", "", "row 2, column 5: '═' expected, '╔' shown"},
      {"a colour", "╔═╗\nHi", "wnw", "row 2, column 6: colour 'n' (0x07) expected, 0x1F shown"},
      {"a letter not in the legend", "╔═╗\nHi", "www\nxn",
       "row 3, column 5: colour letter 'x' is not in the legend"},
  };
  const VideoBuffer v = sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ::testing::AssertionResult r = c.colours.empty()
                                             ? screen_shows(v, 2, 5, c.text)
                                             : screen_shows(v, 2, 5, c.text, c.colours, kLegend);
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find(c.message), std::string::npos) << r.message();
  }
}

TEST(ScreenPicture, FailureShowsBothPicturesAndMarksTheRow) {
  const ::testing::AssertionResult r = screen_shows(sample(), 2, 5, "╔═╗\nHo");
  ASSERT_FALSE(r);
  const std::string m = r.message();
  EXPECT_NE(m.find("expected:\n  2 |╔═╗|\n> 3 |Ho |"), std::string::npos) << m;
  EXPECT_NE(m.find("shown:\n  2 |╔═╗|\n> 3 |Hi |"), std::string::npos) << m;
}

// Colours alone (for a screen whose text a test cannot know): the characters are not
// compared, each named colour still is.
TEST(ScreenPicture, ColoursAloneLeaveTheTextUnchecked) {
  const VideoBuffer v = sample();
  EXPECT_TRUE(testing::colours_show(v, 2, 5, "www\nnn", kLegend));
  const ::testing::AssertionResult r = testing::colours_show(v, 2, 5, "www\nwn", kLegend);
  ASSERT_FALSE(r);
  EXPECT_NE(
      std::string(r.message()).find("row 3, column 5: colour 'w' (0x1F) expected, 0x07 shown"),
      std::string::npos)
      << r.message();
}

TEST(ScreenPicture, PictureOffTheScreenFails) {
  EXPECT_FALSE(screen_shows(VideoBuffer{}, 24, 0, "a\nb"));
  EXPECT_FALSE(screen_shows(VideoBuffer{}, 0, 79, "ab"));
}

}  // namespace
}  // namespace reelix
