/*
 * Checks the calls that read colours from the screen, recolour a rectangle, scroll a rectangle and
 * keep the snow switch. Most cases write known cells into the headless video buffer, make one call
 * and compare the cells afterwards, including those outside the rectangle. Refused arguments must
 * leave the whole screen as it was, so those cases compare complete cell images taken before and
 * after.
 */
#include "devices/video.h"

#include <gtest/gtest.h>

#include "devices/device_state.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

// The image is stored row by row: with 80 columns, row 5, column 10 is index 410.
const Cell& cell_of(const CellImage& image, int r, int c) {
  return image[static_cast<std::size_t>(r) * kCols + static_cast<std::size_t>(c)];
}

// Every cell gets its own character and a few different attributes, so that a moved
// or recoloured cell shows.
void fill_pattern(VideoBuffer& v) {
  // Characters run from '!' to 'z', so the pattern holds no blank, and attributes from 0x10 to
  // 0x14. The cell below differs by 7 in the character sequence and by one step in attribute,
  // which makes a shift by one row visible.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      v.put(r, c,
            Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90),
                 static_cast<std::uint8_t>(0x10 + (r + c) % 5)});
}

TEST(GetColourTest, ReadsTheCellOrTheOutputPositionAndSwapsOnRequest) {
  HeadlessRuntime h;
  h.video().put_attr(0, 0, 0x1F);
  // 0x4E is background 4, red, under foreground 0xE, bright brown, hence "+gr/r".
  h.video().put_attr(3, 4, 0x4E);
  h.video().move_cursor(3, 4);
  struct Case {
    int row, col;
    bool swap;
    std::optional<std::string> colour;
  };
  // Swapping keeps intensity on the foreground.
  const Case cases[] = {
      {0, 0, false, "+w/b"},        {0, 0, true, "+b/w"},         {3, 4, false, "+gr/r"},
      {25, 0, false, std::nullopt}, {0, 80, false, std::nullopt}, {-1, 0, false, std::nullopt},
      {0, -1, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GETCOLOR(h.rt, c.row, c.col, c.swap), c.colour) << c.row << "," << c.col;
  EXPECT_EQ(GETCOLOR(h.rt), "+gr/r");  // the output position
  EXPECT_EQ(GETCOLOR(h.rt, true), "+r/gr");
  // Reading the colour at the output position must not move it.
  EXPECT_EQ(h.video().cursor().row, 3);
  EXPECT_EQ(h.video().cursor().col, 4);
}

TEST(GetColourTest, OutputPositionPastTheLastColumnGivesNoValue) {
  HeadlessRuntime h;
  // Ten characters from column 70 fill columns 70 to 79 and leave the position at 80, where there
  // is no cell to read.
  h.rt.screen.say(2, 70, "0123456789");
  EXPECT_EQ(h.rt.screen.col(), 80);
  EXPECT_FALSE(GETCOLOR(h.rt).has_value());
}

TEST(NewColourTest, RecoloursTheRectangleAndKeepsEveryCharacter) {
  HeadlessRuntime h;
  fill_pattern(h.video());
  const CellImage before = h.video().cells();
  // The expected 0x4F is red 0x40, intensity 0x08 and white 0x07; the star after the background
  // does not set the blink bit here.
  NEWCOLOR(h.rt, 5, 10, 6, 12, "W+/R*");
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& was = cell_of(before, r, c);
      const Cell& now = h.video().at(r, c);
      EXPECT_EQ(now.ch, was.ch);
      bool inside = r >= 5 && r <= 6 && c >= 10 && c <= 12;
      EXPECT_EQ(now.attr, inside ? 0x4F : was.attr) << r << "," << c;
    }
  }
}

TEST(NewColourTest, TheDirectFlagGivesTheSameCells) {
  HeadlessRuntime h;
  NEWCOLOR(h.rt, 1, 1, 2, 2, "W*+/R", false);
  // With the star beside the foreground, blink is set: 0x80 + 0x40 + 0x08 + 0x07 = 0xCF.
  EXPECT_EQ(h.attr(1, 1), 0xCF);
  EXPECT_EQ(h.attr(2, 2), 0xCF);
  // The largest rectangle accepted; one more row or column is refused.
  NEWCOLOR(h.rt, 0, 0, 24, 79, "N+/N");
  EXPECT_EQ(h.attr(0, 0), 0x08);
  EXPECT_EQ(h.attr(24, 79), 0x08);
}

struct Refused {
  int top, left, bottom, right;
  const char* colour;
};

TEST(NewColourTest, RefusalsChangeNothing) {
  // Each row breaks one rule while the rest of its arguments would be accepted. Unlike VSCROLL,
  // which takes the low byte of each number, NEWCOLOR refuses a number outside 0 to 255.
  const Refused refused[] = {
      {5, 78, 6, 81, "W/N"},  // right edge past 79
      {5, 5, 4, 6, "W/N"},    // bottom above top
      {5, 6, 6, 5, "W/N"},    // right left of left
      {5, 5, 25, 6, "W/N"},   // bottom past 24
      {-1, 0, 3, 3, "W/N"},   // outside 0..255
      {5, 5, 6, 6, "X/N"},   {5, 5, 6, 6, ""},
  };
  for (const Refused& r : refused) {
    HeadlessRuntime h;
    fill_pattern(h.video());
    const CellImage before = h.video().cells();
    NEWCOLOR(h.rt, r.top, r.left, r.bottom, r.right, r.colour);
    EXPECT_EQ(h.video().cells(), before) << r.top << "," << r.left << " " << r.colour;
  }
}

// Rows 2-4, columns 2-5 of a small fixture, read back as text.
struct ScrollCase {
  // The expected text after the scroll; the starting text is the same for every case.
  const char* direction;
  int count;
  const char* rows[3];
};

TEST(VscrollTest, MovesLinesAndColumnsLeavingBlanks) {
  // A count of 0 blanks the whole rectangle, and so does one that reaches its size: 3 rows for up
  // and down, 4 columns for left and right. 257 has the low byte 1, so it scrolls by one.
  const ScrollCase cases[] = {
      {"u", 1, {"EFGH", "IJKL", "    "}},
      {"U", 2, {"IJKL", "    ", "    "}},
      {"u", 257, {"EFGH", "IJKL", "    "}},  // only the low byte of the count counts
      {"d", 1, {"    ", "ABCD", "EFGH"}},
      {"d", 0, {"    ", "    ", "    "}},
      {"u", 3, {"    ", "    ", "    "}},
      {"l", 1, {"BCD ", "FGH ", "JKL "}},
      {"R", 2, {"  AB", "  EF", "  IJ"}},
      {"l", 5, {"    ", "    ", "    "}},  // more than the width
      {"r", 4, {"    ", "    ", "    "}},
      {"r", 0, {"    ", "    ", "    "}},
  };
  for (const ScrollCase& c : cases) {
    HeadlessRuntime h;
    // Only the first line has 0x1E, so a blank filled from any other line's colour would show.
    h.rt.screen.say_in(2, 2, "ABCD", 0x1E);
    h.rt.screen.say_in(3, 2, "EFGH", 0x20);
    h.rt.screen.say_in(4, 2, "IJKL", 0x20);
    // Marks just outside the left and right edges, which a scroll must leave alone.
    h.rt.screen.say_in(2, 1, "<", 0x07);
    h.rt.screen.say_in(2, 6, ">", 0x07);
    VSCROLL(h.rt, 2, 2, 4, 5, c.count, c.direction);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(h.text(2 + i, 2, 5), c.rows[i]) << c.direction << c.count << " row " << i;
    EXPECT_EQ(h.text(2, 1, 1), "<");
    EXPECT_EQ(h.text(2, 6, 6), ">");
    for (int r = 2; r <= 4; ++r)
      for (int col = 2; col <= 5; ++col)
        if (h.video().at(r, col).ch == ' ') {
          // The starting text has no spaces, so each blank found in the rectangle was put there by
          // the scroll.
          EXPECT_EQ(h.attr(r, col), 0x1E);  // the top-left cell's colour
        }
  }
}

TEST(VscrollTest, DownByOneOverTheListRectangle) {
  HeadlessRuntime h;
  fill_pattern(h.video());
  // A colour the pattern does not use, so the fill can only match if it comes from the top-left
  // cell.
  h.video().put_attr(5, 10, 0x3E);
  const CellImage before = h.video().cells();
  auto was = [&before](int r, int c) { return cell_of(before, r, c); };
  VSCROLL(h.rt, 5, 10, 15, 40, 1, "d");
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      Cell expected = was(r, c);
      if (c >= 10 && c <= 40 && r == 5) expected = Cell{' ', 0x3E};
      // Each row takes the old contents of the one above: row 6 gets row 5, and the old row 15
      // drops out. Reading from the saved image keeps the expectation independent of the order in
      // which rows are moved.
      if (c >= 10 && c <= 40 && r >= 6 && r <= 15) expected = was(r - 1, c);
      EXPECT_EQ(h.video().at(r, c), expected) << r << "," << c;
    }
  }
}

TEST(VscrollTest, FillColourFromTheColourString) {
  HeadlessRuntime h;
  // The count of 0 blanks the rectangle, and the fill is the first colour pair, white on blue,
  // 0x17; the pair after the comma is not used.
  VSCROLL(h.rt, 0, 0, 1, 1, 0, "u", "w/b,n/w");
  EXPECT_EQ(h.video().at(1, 1), (Cell{' ', 0x17}));
}

TEST(VscrollTest, RefusalsChangeNothing) {
  struct Case {
    int top, left, bottom, right;
    const char* direction;
    std::optional<std::string_view> colour;
  };
  // Leaving the colour out is allowed and takes the top-left cell's, but a colour that is given
  // and cannot be read refuses the whole call.
  const Case refused[] = {
      {2, 2, 4, 5, "up", std::nullopt},  // one letter only
      {2, 2, 4, 5, "", std::nullopt},
      {2, 2, 4, 5, "x", std::nullopt},
      {2, 2, 4, 5, "u", "Q/N"},
      {2, 2, 4, 5, "u", ""},
      {2, 2, 25, 5, "u", std::nullopt},
      {2, 2, 4, 80, "u", std::nullopt},
      {4, 2, 2, 5, "u", std::nullopt},
      {2, 5, 4, 2, "u", std::nullopt},
      {2, 2, 4, 256 + 80, "u", std::nullopt},  // the low byte, 80, is past the screen
  };
  for (const Case& c : refused) {
    HeadlessRuntime h;
    fill_pattern(h.video());
    const CellImage before = h.video().cells();
    VSCROLL(h.rt, c.top, c.left, c.bottom, c.right, 1, c.direction, c.colour);
    EXPECT_EQ(h.video().cells(), before) << c.top << "," << c.left << " " << c.direction;
  }
}

TEST(VscrollTest, EachNumberCountsByItsLowByte) {
  HeadlessRuntime h;
  h.rt.screen.say_in(2, 2, "AB", 0x1E);
  h.rt.screen.say_in(3, 2, "CD", 0x1E);
  // 258 and 515 have the low bytes 2 and 3, so the rectangle is rows 2 to 3, columns 2 to 3.
  VSCROLL(h.rt, 256 + 2, 2, 512 + 3, 3, 1, "u");
  EXPECT_EQ(h.text(2, 2, 3), "CD");
  EXPECT_EQ(h.text(3, 2, 3), "  ");
}

// SNOW's result has the opposite sense to snow_wait: true means writes do not wait. With an
// argument it sets the switch but returns the state before the call; without one it only reports.
TEST(SnowTest, ReportsThePreviousStateAndKeepsTheSwitch) {
  HeadlessRuntime h;
  EXPECT_TRUE(SNOW(h.rt));  // writes do not wait at start
  EXPECT_TRUE(SNOW(h.rt, false));
  EXPECT_TRUE(device_state(h.rt).snow_wait);
  EXPECT_FALSE(SNOW(h.rt));
  EXPECT_FALSE(SNOW(h.rt, true));
  EXPECT_FALSE(device_state(h.rt).snow_wait);
  EXPECT_TRUE(SNOW(h.rt));
}

}  // namespace
}  // namespace reelix
