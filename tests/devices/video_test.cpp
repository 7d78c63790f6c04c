#include "devices/video.h"

#include <gtest/gtest.h>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

const Cell& cell_of(const CellImage& image, int r, int c) {
  return image[static_cast<std::size_t>(r) * kCols + static_cast<std::size_t>(c)];
}

// Every cell gets its own character and a few different attributes, so that a moved
// or recoloured cell shows.
void fill_pattern(VideoBuffer& v) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      v.put(r, c,
            Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90),
                 static_cast<std::uint8_t>(0x10 + (r + c) % 5)});
}

TEST(GetColourTest, ChoosesItsCellByTheArgumentTypes) {
  HeadlessRuntime h;
  h.video().put_attr(0, 0, 0x1F);
  h.video().put_attr(3, 4, 0x4E);
  h.video().move_cursor(3, 4);
  struct Case {
    Args args;
    std::optional<std::string> colour;
  };
  const Case cases[] = {
      {{0.0, 0.0}, "+w/b"},
      {{0.9, 0.2}, "+w/b"},        // whole numbers
      {{0.0, 0.0, true}, "+b/w"},  // swapped, intensity kept on the foreground
      {{0.0, 0.0, false}, "+w/b"},
      {{}, "+gr/r"},  // the output position
      {{true}, "+r/gr"},
      {{std::string("0")}, "+gr/r"},  // any other pattern counts as no arguments
      {{0.0, 0.0, std::string("t")}, "+gr/r"},
      {{25.0, 0.0}, std::nullopt},
      {{0.0, 80.0}, std::nullopt},
      {{-1.0, 0.0}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = builtin::GETCOLOR(h.rt, c.args);
    if (!c.colour) {
      EXPECT_FALSE(got.has_value()) << c.args.size();
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(std::get<std::string>(*got), *c.colour);
    }
  }
  EXPECT_EQ(h.video().cursor().row, 3);
  EXPECT_EQ(h.video().cursor().col, 4);
}

TEST(GetColourTest, OutputPositionPastTheLastColumnGivesNoValue) {
  HeadlessRuntime h;
  h.rt.screen.say(2, 70, "0123456789");
  EXPECT_EQ(h.rt.screen.col(), 80);
  EXPECT_FALSE(GETCOLOR(h.rt).has_value());
}

TEST(NewColourTest, RecoloursTheRectangleAndKeepsEveryCharacter) {
  HeadlessRuntime h;
  fill_pattern(h.video());
  const CellImage before = h.video().cells();
  EXPECT_FALSE(builtin::NEWCOLOR(h.rt, {5.0, 10.0, 6.0, 12.0, std::string("W+/R*")}));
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

TEST(NewColourTest, TheDirectFlagAndTheTypedCallGiveTheSameCells) {
  HeadlessRuntime h;
  builtin::NEWCOLOR(h.rt, {1.0, 1.0, 2.0, 2.0, std::string("W*+/R"), false});
  EXPECT_EQ(h.attr(1, 1), 0xCF);
  EXPECT_EQ(h.attr(2, 2), 0xCF);
  NEWCOLOR(h.rt, 0, 0, 24, 79, "N+/N");
  EXPECT_EQ(h.attr(0, 0), 0x08);
  EXPECT_EQ(h.attr(24, 79), 0x08);
}

TEST(NewColourTest, RefusalsChangeNothing) {
  const std::string ok = "W/N";
  const Args refused[] = {
      {5.0, 5.0, 6.0, 6.0},
      {5.0, 5.0, 6.0, 6.0, ok, true, true},
      {5.0, std::string("5"), 6.0, 6.0, ok},
      {5.0, 5.0, 6.0, 6.0, 7.0},
      {5.0, 5.0, 6.0, 6.0, ok, std::string("T")},
      {5.0, 78.0, 6.0, 81.0, ok},  // right edge past 79
      {5.0, 5.0, 4.0, 6.0, ok},    // bottom above top
      {5.0, 6.0, 6.0, 5.0, ok},    // right left of left
      {5.0, 5.0, 25.0, 6.0, ok},   // bottom past 24
      {-1.0, 0.0, 3.0, 3.0, ok},   // outside 0..255
      {5.0, 5.0, 6.0, 6.0, std::string("X/N")},
      {5.0, 5.0, 6.0, 6.0, std::string("")},
  };
  for (const Args& args : refused) {
    HeadlessRuntime h;
    fill_pattern(h.video());
    const CellImage before = h.video().cells();
    builtin::NEWCOLOR(h.rt, args);
    EXPECT_EQ(h.video().cells(), before) << args.size();
  }
}

// Rows 2-4, columns 2-5 of a small fixture, read back as text.
struct ScrollCase {
  const char* direction;
  double count;
  const char* rows[3];
};

TEST(VscrollTest, MovesLinesAndColumnsLeavingBlanks) {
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
    h.rt.screen.say_in(2, 2, "ABCD", 0x1E);
    h.rt.screen.say_in(3, 2, "EFGH", 0x20);
    h.rt.screen.say_in(4, 2, "IJKL", 0x20);
    h.rt.screen.say_in(2, 1, "<", 0x07);
    h.rt.screen.say_in(2, 6, ">", 0x07);
    builtin::VSCROLL(h.rt, {2.0, 2.0, 4.0, 5.0, c.count, std::string(c.direction)});
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(h.text(2 + i, 2, 5), c.rows[i]) << c.direction << c.count << " row " << i;
    EXPECT_EQ(h.text(2, 1, 1), "<");
    EXPECT_EQ(h.text(2, 6, 6), ">");
    for (int r = 2; r <= 4; ++r)
      for (int col = 2; col <= 5; ++col)
        if (h.video().at(r, col).ch == ' ') {
          EXPECT_EQ(h.attr(r, col), 0x1E);  // the top-left cell's colour
        }
  }
}

TEST(VscrollTest, DownByOneOverTheListRectangle) {
  HeadlessRuntime h;
  fill_pattern(h.video());
  h.video().put_attr(5, 10, 0x3E);
  const CellImage before = h.video().cells();
  auto was = [&before](int r, int c) { return cell_of(before, r, c); };
  VSCROLL(h.rt, 5, 10, 15, 40, 1, "d");
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      Cell expected = was(r, c);
      if (c >= 10 && c <= 40 && r == 5) expected = Cell{' ', 0x3E};
      if (c >= 10 && c <= 40 && r >= 6 && r <= 15) expected = was(r - 1, c);
      EXPECT_EQ(h.video().at(r, c), expected) << r << "," << c;
    }
  }
}

TEST(VscrollTest, FillColourFromTheColourString) {
  HeadlessRuntime h;
  builtin::VSCROLL(h.rt, {0.0, 0.0, 1.0, 1.0, 0.0, std::string("u"), std::string("w/b,n/w")});
  EXPECT_EQ(h.video().at(1, 1), (Cell{' ', 0x17}));
}

TEST(VscrollTest, RefusalsChangeNothing) {
  const std::string u = "u";
  const Args refused[] = {
      {2.0, 2.0, 4.0, 5.0, 1.0, std::string("up")},
      {2.0, 2.0, 4.0, 5.0, 1.0, std::string("")},
      {2.0, 2.0, 4.0, 5.0, 1.0, std::string("x")},
      {2.0, 2.0, 4.0, 5.0, 1.0},
      {2.0, 2.0, 4.0, 5.0, 1.0, u, std::string("w/n"), 1.0},
      {2.0, 2.0, 4.0, 5.0, std::string("1"), u},
      {2.0, 2.0, 4.0, 5.0, 1.0, u, 7.0},
      {2.0, 2.0, 4.0, 5.0, 1.0, u, std::string("Q/N")},
      {2.0, 2.0, 25.0, 5.0, 1.0, u},
      {2.0, 2.0, 4.0, 80.0, 1.0, u},
      {4.0, 2.0, 2.0, 5.0, 1.0, u},
      {2.0, 5.0, 4.0, 2.0, 1.0, u},
  };
  for (const Args& args : refused) {
    HeadlessRuntime h;
    fill_pattern(h.video());
    const CellImage before = h.video().cells();
    builtin::VSCROLL(h.rt, args);
    EXPECT_EQ(h.video().cells(), before) << args.size();
  }
}

TEST(SnowTest, ReportsThePreviousStateAndKeepsTheSwitch) {
  HeadlessRuntime h;
  EXPECT_TRUE(SNOW(h.rt));  // writes do not wait at start
  EXPECT_TRUE(std::get<bool>(*builtin::SNOW(h.rt, {false})));
  EXPECT_TRUE(h.rt.devices.snow_wait);
  EXPECT_FALSE(SNOW(h.rt));
  EXPECT_FALSE(std::get<bool>(*builtin::SNOW(h.rt, {1.0})));  // not a flag: only reports
  EXPECT_FALSE(SNOW(h.rt, true));
  EXPECT_FALSE(h.rt.devices.snow_wait);
  EXPECT_TRUE(SNOW(h.rt));
}

}  // namespace
}  // namespace reelix
