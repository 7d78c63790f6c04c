/*
 * Draws the screen frame for several operation names and compares every cell, glyph and colour,
 * with a picture. Rows 0 to 23 are checked against one fixed pair of pictures, while row 24 is
 * built in the test from the option's name and flags. The pictures hold colour letters instead of
 * attributes, and a legend made from the current parameters translates them, so the same pictures
 * serve colour and monochrome. The colours left current afterwards are checked too.
 */
#include "toolkit/linebar.h"

#include "support/screen_picture.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

// This is 46 columns wide, the same as the blanks that replace it when an operation has no hint,
// so what follows keeps its column.
const std::string kHint = "<Tab or Enter=Forward>    <Shift+Tab=Backward>";

// One operation with the screen expected for it. The attribute bytes hold the background in the
// high digit and the foreground in the low one: 0x1A is light green (A) on blue (1).
struct LinebarCase {
  std::string option;
  // cppcheck-suppress unusedStructMember ; read by the fixture's constructor
  bool colar;
  std::uint8_t frame;    // LGREEN (colour) or GREY (monochrome) on BLUE
  std::uint8_t bar;      // BLACK on CYAN
  std::uint8_t keys;     // RED on CYAN
  std::uint8_t working;  // WHITE on BLUE, left current
  // False for the blank option, whose row 24 is a plain frame line.
  bool bottom_bar;
  // Read only when bottom_bar is true.
  bool hint;
};

class Linebar : public ToolkitTest, public ::testing::WithParamInterface<LinebarCase> {
 protected:
  // GetParam is static and GoogleTest sets the parameter before it constructs the fixture, so it
  // can already be read here, while the base class is being given its colour mode.
  Linebar() : ToolkitTest(GetParam().colar) {}
};

// Rows 0 to 23 are the same for every operation: the frame of dark shades in the frame
// colour with the banner bar on row 0.
const char* const kScreenAboveTheBottomLine = R"(
▓                                 Reelix v3.2                                  ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
▓                                                                              ▓
)";
// One letter for each cell of the picture above, so the two must keep the same rows and widths.
// The banner bar covers columns 1 to 78; the frame colour holds at both ends of row 0.
const char* const kColoursAboveTheBottomLine = R"(
fbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbf
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
)";

TEST_P(Linebar, DrawsFrameBannerAndBottomBar) {
  const LinebarCase& c = GetParam();
  LINEBAR(rt(), c.option);
  // The letter k occurs only on the bottom row. In the monochrome cases bar and keys are both
  // 0x70, so only the colour cases can tell b from k.
  const testing::ColourLegend legend{{'f', c.frame}, {'b', c.bar}, {'k', c.keys}};
  EXPECT_TRUE(testing::screen_shows(h.video(), 0, 0, kScreenAboveTheBottomLine,
                                    kColoursAboveTheBottomLine, legend));

  if (!c.bottom_bar) {
    // The row is 1 + 78 + 1 = 80 cells. It is built by appending because these glyphs take several
    // bytes each in UTF-8, whereas the colour string has one byte per cell.
    std::string frame_line = "▓";
    for (int i = 0; i < 78; ++i) frame_line += "─";
    frame_line += "▓";
    EXPECT_TRUE(testing::screen_shows(h.video(), 24, 0, frame_line, std::string(80, 'f'), legend));
  } else {
    // "[F1=Help]" from column 2, the hint from 17, the name's "]" at column 77.
    const std::string tag = "[" + c.option + "]";
    const std::string hint = c.hint ? kHint : std::string(46, ' ');
    // The hint ends at column 62 and the tag at 77, which leaves 15 columns for gap and tag. "Add
    // Option" makes a tag of 12 and a gap of 3; "Delete Option" fills all 15 with a gap of 0. A
    // name may therefore have at most 13 characters, as the subtraction is unsigned.
    const std::size_t gap = 77 - tag.size() - 62;
    const std::string row = "▓ [F1=Help]      " + hint + std::string(gap, ' ') + tag + " ▓";
    // Only the two bracketed tags take the key colour; the hint stays in the bar colour. The
    // lengths add up to 11 + 52 + 15 + 2 = 80, with 15 for gap and tag together.
    const std::string colours =
        "fbkkkkkkkkk" + std::string(6 + 46 + gap, 'b') + std::string(tag.size(), 'k') + "bf";
    EXPECT_TRUE(testing::screen_shows(h.video(), 24, 0, row, colours, legend));
    // With a bottom bar the cursor must end at the top left, not behind the text written on row
    // 24.
    EXPECT_EQ(rt().screen.row(), 0);
    EXPECT_EQ(rt().screen.col(), 0);
  }
  // Both the standard and the enhanced colour must be the working one, so that later output does
  // not inherit the bar or frame colours.
  EXPECT_EQ(rt().screen.standard(), c.working);
  EXPECT_EQ(rt().screen.enhanced(), c.working);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Linebar,
    ::testing::Values(LinebarCase{" ", true, 0x1A, 0x30, 0x34, 0x1F, false, false},
                      LinebarCase{"View Option", true, 0x1A, 0x30, 0x34, 0x1F, true, false},
                      LinebarCase{"Add Option", true, 0x1A, 0x30, 0x34, 0x1F, true, true},
                      LinebarCase{"Edit Option", true, 0x1A, 0x30, 0x34, 0x1F, true, true},
                      LinebarCase{"Delete Option", true, 0x1A, 0x30, 0x34, 0x1F, true, false},
                      // Monochrome: grey frame on black, black on grey bars.
                      LinebarCase{" ", false, 0x07, 0x70, 0x70, 0x0F, false, false},
                      LinebarCase{"Add Option", false, 0x07, 0x70, 0x70, 0x0F, true, true}));

}  // namespace
}  // namespace reelix
