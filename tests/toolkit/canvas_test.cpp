// The canvas draws in the colour of each call and nothing else: no current colour is
// set or read, the cursor stays, and whatever falls off the screen is dropped.
#include "toolkit/canvas.h"

#include "support/screen_picture.h"
#include "toolkit/window.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::screen_shows;
using testing::ToolkitTest;

constexpr ColourPair kWhiteOnBlue{code::W | code::HIGH, code::B};
constexpr ColourPair kRedOnCyan{code::R, code::BG};

class CanvasTest : public ToolkitTest {
 protected:
  CanvasTest() { fill_screen('.', 0x07); }
  Canvas canvas{h.video()};
};

TEST_F(CanvasTest, DrawsInTheGivenColoursAndLeavesColourAndCursorAlone) {
  rt().screen.set_colour(Colour{code::G, code::N});
  rt().screen.move_to(20, 5);
  canvas.fill({1, 1, 4, 8}, kRedOnCyan);
  canvas.frame({1, 1, 4, 8}, frame_chars(2).substr(0, 8), kWhiteOnBlue);  // no fill
  canvas.text(2, 3, "ab", kWhiteOnBlue);
  canvas.recolour({3, 0, 3, 9}, ColourPair{code::N, code::W});
  EXPECT_TRUE(screen_shows(h.video(), 0, 0, R"(
..........
.╔══════╗.
.║ ab   ║.
.║      ║.
.╚══════╝.
..........
)",
                           R"(
nnnnnnnnnn
nffffffffn
nfcffcccfn
gggggggggg
nffffffffn
nnnnnnnnnn
)",
                           {{'n', 0x07}, {'f', 0x1F}, {'c', 0x34}, {'g', 0x70}}));
  // The frame's sides are white on blue, its interior kept the fill's red on cyan.
  EXPECT_EQ(attr(2, 2), 0x34);
  EXPECT_EQ(rt().screen.colour(), (Colour{code::G, code::N}));
  EXPECT_EQ(rt().screen.row(), 20);
  EXPECT_EQ(rt().screen.col(), 5);
}

TEST_F(CanvasTest, WhatFallsOffTheScreenIsDropped) {
  canvas.text(24, 77, "abcdef", kWhiteOnBlue);
  canvas.fill({23, 78, 30, 90}, kRedOnCyan);
  canvas.frame({-1, -1, 1, 1}, frame_chars(1), kWhiteOnBlue);
  canvas.recolour({-5, -5, 0, 0}, kRedOnCyan);
  EXPECT_TRUE(screen_shows(h.video(), 0, 0, R"(
 │.
─┘.
...
)"));
  EXPECT_EQ(attr(0, 0), 0x34);
  EXPECT_TRUE(screen_shows(h.video(), 23, 76, R"(
..  
.a  
)"));
  EXPECT_EQ(attr(24, 78), 0x34);  // the fill came after the text
}

}  // namespace
}  // namespace reelix
