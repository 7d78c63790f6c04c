#include "toolkit/linebar.h"

#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

const std::string kHint = "<Tab or Enter=Forward>    <Shift+Tab=Backward>";

struct LinebarCase {
  std::string option;
  // cppcheck-suppress unusedStructMember ; read by the fixture's constructor
  bool colar;
  std::uint8_t frame;    // LGREEN (colour) or GREY (monochrome) on BLUE
  std::uint8_t bar;      // BLACK on CYAN
  std::uint8_t keys;     // RED on CYAN
  std::uint8_t working;  // WHITE on BLUE, left current
  bool bottom_bar;
  bool hint;
};

class Linebar : public ToolkitTest, public ::testing::WithParamInterface<LinebarCase> {
 protected:
  Linebar() : ToolkitTest(GetParam().colar) {}
};

TEST_P(Linebar, DrawsFrameBannerAndBottomBar) {
  const LinebarCase& c = GetParam();
  LINEBAR(rt(), c.option);

  EXPECT_EQ(cell(12, 0), (Cell{0xB2, c.frame}));
  EXPECT_EQ(cell(12, 79), (Cell{0xB2, c.frame}));
  EXPECT_EQ(cell(12, 40), (Cell{' ', c.frame}));
  EXPECT_EQ(cell(0, 0), (Cell{0xB2, c.frame}));
  EXPECT_EQ(cell(0, 79), (Cell{0xB2, c.frame}));
  for (int col = 1; col <= 78; ++col) ASSERT_EQ(attr(0, col), c.bar) << col;
  EXPECT_EQ(text(0, 1, 78), std::string(33, ' ') + "Reelix v3.2" + std::string(34, ' '));

  if (!c.bottom_bar) {
    EXPECT_EQ(cell(24, 0), (Cell{0xB2, c.frame}));
    for (int col = 1; col <= 78; ++col) ASSERT_EQ(cell(24, col), (Cell{0xC4, c.frame})) << col;
  } else {
    const std::string tag = "[" + c.option + "]";
    const int tag_col = 78 - static_cast<int>(tag.size());
    EXPECT_EQ(text(24, 2, 10), "[F1=Help]");
    EXPECT_EQ(text(24, tag_col, 77), tag);
    for (int col = 2; col <= 10; ++col) ASSERT_EQ(attr(24, col), c.keys) << col;
    for (int col = tag_col; col <= 77; ++col) ASSERT_EQ(attr(24, col), c.keys) << col;
    EXPECT_EQ(cell(24, 1), (Cell{' ', c.bar}));
    EXPECT_EQ(cell(24, 11), (Cell{' ', c.bar}));
    EXPECT_EQ(cell(24, 78), (Cell{' ', c.bar}));
    EXPECT_EQ(text(24, 17, 62), c.hint ? kHint : std::string(46, ' '));
    for (int col = 17; col <= 62; ++col) ASSERT_EQ(attr(24, col), c.bar) << col;
    EXPECT_EQ(rt().screen.row(), 0);
    EXPECT_EQ(rt().screen.col(), 0);
  }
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
