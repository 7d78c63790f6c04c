/*
 * Draws boxes with DWINDOW on a headless screen and reads the cells back to check frame, fill,
 * shadow, title and the colour left current. The fixture covers the screen with one character and
 * attribute, so a cell the call did not touch can be told from one it wrote. Tests that loop over
 * cases share one runtime and repaint that pattern before each window, because the previous window
 * and its shadow would otherwise still be on the screen. Expected values are raw text-mode cells,
 * a code page 437 character with an attribute byte.
 */
#include "toolkit/window.h"

#include "support/screen_picture.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

// An attribute holds the background in the high four bits and the foreground in the low four, so
// 0x1F is background 1 with foreground 15. The three values must stay distinct, or a shadow or
// window cell could pass for an untouched one.
constexpr std::uint8_t kUnder = 0x47;       // what lies on the screen before the window
constexpr std::uint8_t kWindow = 0x1F;      // W+ on B
constexpr std::uint8_t kShadowAttr = 0x08;  // N+/N

class Dwindow : public ToolkitTest {
 protected:
  // The base constructor has already set the palette by the time this body runs.
  Dwindow() { fill_screen('x', kUnder); }
  void window(int ulr, int ulc, int lrr, int lrc, int frame, int shadow,
              const std::string& title = "") {
    DWINDOW(rt(), {.rect = {ulr, ulc, lrr, lrc},
                   .FRAME = frame,
                   .colour = {code::W | code::HIGH, code::B},
                   .SHADOW = shadow,
                   .LBL = title});
  }
};

// The window (5, 10)-(9, 20) with a cell of what was there before all round it.
TEST_F(Dwindow, FrameStylesDrawCornersSidesAndFill) {
  struct Style {
    int frame;
    const char* picture;
  };
  const Style styles[] = {
      {0, R"(
xxxxxxxxxxxxx
x           x
x           x
x           x
x           x
x           x
xxxxxxxxxxxxx
)"},
      {1, R"(
xxxxxxxxxxxxx
x┌─────────┐x
x│         │x
x│         │x
x│         │x
x└─────────┘x
xxxxxxxxxxxxx
)"},
      {2, R"(
xxxxxxxxxxxxx
x╔═════════╗x
x║         ║x
x║         ║x
x║         ║x
x╚═════════╝x
xxxxxxxxxxxxx
)"},
      {3, R"(
xxxxxxxxxxxxx
x╓─────────╖x
x║         ║x
x║         ║x
x║         ║x
x╙─────────╜x
xxxxxxxxxxxxx
)"},
      {4, R"(
xxxxxxxxxxxxx
x╒═════════╕x
x│         │x
x│         │x
x│         │x
x╘═════════╛x
xxxxxxxxxxxxx
)"},
      {5, R"(
xxxxxxxxxxxxx
x▓─────────▓x
x▓         ▓x
x▓         ▓x
x▓         ▓x
x▓─────────▓x
xxxxxxxxxxxxx
)"},
      {6, R"(
xxxxxxxxxxxxx
x▐▀▀▀▀▀▀▀▀▀▌x
x▐         ▌x
x▐         ▌x
x▐         ▌x
x▐▄▄▄▄▄▄▄▄▄▌x
xxxxxxxxxxxxx
)"},
      {7, R"(
xxxxxxxxxxxxx
x█▀▀▀▀▀▀▀▀▀█x
x█         █x
x█         █x
x█         █x
x█▄▄▄▄▄▄▄▄▄█x
xxxxxxxxxxxxx
)"},
  };
  // One letter per cell of the same 7 by 13 area, rows 4 to 10 and columns 9 to 21. Border and
  // fill share the window attribute, and the ring of u cells catches drawing outside the
  // rectangle.
  const char* colours = R"(
uuuuuuuuuuuuu
uwwwwwwwwwwwu
uwwwwwwwwwwwu
uwwwwwwwwwwwu
uwwwwwwwwwwwu
uwwwwwwwwwwwu
uuuuuuuuuuuuu
)";
  for (const Style& s : styles) {
    fill_screen('x', kUnder);
    window(5, 10, 9, 20, s.frame, 0);
    EXPECT_TRUE(
        testing::screen_shows(h.video(), 4, 9, s.picture, colours, {{'u', kUnder}, {'w', kWindow}}))
        << "frame " << s.frame;
  }
}

TEST_F(Dwindow, FrameOutsideTheStylesLeavesTheRectangleAlone) {
  window(5, 10, 9, 20, 8, 0);
  for (int r = 5; r <= 9; ++r)
    for (int c = 10; c <= 20; ++c) ASSERT_EQ(cell(r, c), (Cell{'x', kUnder}));
  // The colour is set even though no cell of the rectangle changes, so callers can't take an
  // unchanged rectangle to mean that the call had no effect.
  EXPECT_EQ(rt().screen.standard(), kWindow);  // the window colour is still set
}

TEST_F(Dwindow, LeavesTheCursorOnAndTheWindowColourCurrent) {
  // The cursor is hidden first so that finding it visible afterwards shows that DWINDOW turned it
  // on.
  rt().screen.cursor_on(false);
  DWINDOW(rt(), {.rect = {8, 20, 10, 58}, .FRAME = 1, .colour = {code::N, code::BG}, .SHADOW = 2});
  EXPECT_TRUE(rt().screen.cursor_visible());
  EXPECT_EQ(rt().screen.standard(), 0x30);
  EXPECT_EQ(rt().screen.enhanced(), 0x30);
}

// Each direction, its preconditions at the screen edges, and a cell that tells
// whether the shadow was drawn.
TEST_F(Dwindow, ShadowDirectionsAndTheirPreconditions) {
  // The shadow is the window's rectangle moved by one row and two columns: 1 goes down and left, 2
  // down and right, 3 up and left, 4 up and right. Values 0 and 5 draw none.
  struct Case {
    int shadow, ulr, ulc, lrr, lrc;
    int probe_row, probe_col;
    bool shadowed;
  };
  // A shadow that would leave the screen is dropped whole, not clipped. With shadow 2 a right edge
  // at 77 reaches column 79 and is drawn; at 78 it would need column 80, so even (10, 12), well on
  // the screen, keeps its attribute.
  const Case cases[] = {
      {1, 5, 10, 9, 30, 10, 8, true},     {1, 5, 10, 9, 30, 6, 8, true},
      {1, 5, 10, 9, 30, 10, 29, false},   {1, 5, 2, 9, 30, 10, 0, true},
      {1, 5, 1, 9, 30, 10, 1, false},     {1, 19, 10, 23, 30, 24, 8, true},
      {1, 20, 10, 24, 30, 21, 8, false},  {2, 5, 10, 9, 30, 10, 32, true},
      {2, 5, 10, 9, 30, 6, 32, true},     {2, 5, 10, 9, 30, 10, 11, false},
      {2, 5, 10, 9, 77, 10, 79, true},    {2, 5, 10, 9, 77, 6, 79, true},
      {2, 5, 10, 9, 78, 10, 12, false},   {2, 5, 10, 9, 78, 6, 79, false},
      {2, 20, 10, 24, 30, 21, 32, false}, {3, 5, 10, 9, 30, 4, 8, true},
      {3, 5, 10, 9, 30, 8, 8, true},      {3, 1, 10, 5, 30, 0, 8, true},
      {3, 0, 10, 4, 30, 3, 8, false},     {3, 5, 1, 9, 30, 4, 1, false},
      {4, 5, 10, 9, 30, 4, 32, true},     {4, 5, 10, 9, 30, 8, 32, true},
      {4, 5, 10, 9, 78, 4, 12, false},    {4, 0, 10, 4, 30, 3, 32, false},
      {0, 5, 10, 9, 30, 10, 12, false},   {5, 5, 10, 9, 30, 10, 12, false},
  };
  for (const Case& c : cases) {
    fill_screen('x', kUnder);
    window(c.ulr, c.ulc, c.lrr, c.lrc, 1, c.shadow);
    SCOPED_TRACE(::testing::Message()
                 << "shadow " << c.shadow << " window " << c.ulr << "," << c.ulc << "-" << c.lrr
                 << "," << c.lrc << " probe " << c.probe_row << "," << c.probe_col);
    // The character survives in both outcomes, since this kind of shadow changes only the
    // attribute.
    EXPECT_EQ(ch(c.probe_row, c.probe_col), 'x');
    EXPECT_EQ(attr(c.probe_row, c.probe_col), c.shadowed ? kShadowAttr : kUnder);
  }
}

TEST_F(Dwindow, ShadowReachesTheLastColumnAndOnlyItsLShapeShows) {
  window(5, 10, 9, 77, 1, 2);
  // The moved rectangle covers rows 6 to 10 and columns 12 to 79, so (10, 11) and (5, 78) below
  // lie just outside it.
  for (int c = 12; c <= 79; ++c) ASSERT_EQ(cell(10, c), (Cell{'x', kShadowAttr})) << c;
  for (int r = 6; r <= 10; ++r) ASSERT_EQ(cell(r, 79), (Cell{'x', kShadowAttr})) << r;
  EXPECT_EQ(cell(10, 11), (Cell{'x', kUnder}));
  EXPECT_EQ(cell(5, 78), (Cell{'x', kUnder}));
  EXPECT_EQ(cell(6, 77), (Cell{0xB3, kWindow}));  // the window is drawn over the shadow
  EXPECT_EQ(cell(7, 40), (Cell{' ', kWindow}));
}

TEST_F(Dwindow, ClearedShadowWithoutAttributeRewriting) {
  struct Case {
    bool colar;
    std::uint8_t attr;
  };
  for (const Case& c : {Case{true, 0x08}, Case{false, 0x00}}) {
    fill_screen('x', kUnder);
    // With IBM false the shadow blanks its cells to spaces instead of keeping the x, and COLAR
    // decides the attribute they get. The palette is set again after COLAR changes, in the same
    // order as in the fixture's constructor.
    rt().pub.IBM = false;
    rt().pub.COLAR = c.colar;
    set_palette(rt());
    window(5, 10, 9, 30, 2, 2);
    SCOPED_TRACE(c.colar);
    EXPECT_EQ(cell(10, 12), (Cell{' ', c.attr}));
    EXPECT_EQ(cell(10, 32), (Cell{' ', c.attr}));
    EXPECT_EQ(cell(6, 31), (Cell{' ', c.attr}));
    EXPECT_EQ(cell(10, 33), (Cell{'x', kUnder}));
    EXPECT_EQ(cell(8, 30), (Cell{0xBA, kWindow}));
  }
}

TEST_F(Dwindow, TitleIsShownOnlyWhenItFits) {
  struct Case {
    int ulc, lrc;
    std::string title;
    bool shown;
  };
  // A title needs at least two characters, and its brackets must end no further right than the
  // window's right edge. From column 2 to 40, 35 characters put the closing bracket at 2 + 2 + 35
  // + 1 = 40, on the corner itself; 36 would pass it, and then no part of the title is drawn.
  const Case cases[] = {
      {2, 40, std::string(35, 'T'), true},
      {2, 40, std::string(36, 'T'), false},
      {2, 40, "A", false},
      {2, 40, "AB", true},
      {2, 40, "", false},
      {10, 20, "Notes", true},
      {10, 20, "Remarks!", false},
  };
  for (const Case& c : cases) {
    fill_screen('x', kUnder);
    window(4, c.ulc, 8, c.lrc, 2, 0, c.title);
    SCOPED_TRACE(c.title);
    if (c.shown) {
      const int last = c.ulc + 2 + static_cast<int>(c.title.size()) + 1;
      EXPECT_EQ(text(4, c.ulc + 2, last), "[" + c.title + "]");
      EXPECT_EQ(attr(4, c.ulc + 2), kWindow);
      EXPECT_EQ(attr(4, last), kWindow);
      // A title of the greatest length leaves no top border to its right, so this applies only to
      // shorter ones.
      if (last + 1 < c.lrc) {
        EXPECT_EQ(ch(4, last + 1), 0xCD);
      }
    } else {
      EXPECT_EQ(ch(4, c.ulc + 2), 0xCD);
      EXPECT_EQ(ch(4, c.ulc + 3), 0xCD);
    }
  }
}

TEST_F(Dwindow, TitleAlsoOnAFramelessStyle) {
  // Frame 9 draws neither border nor fill, yet the title still goes on the top row, starting two
  // columns in from the left edge.
  window(4, 10, 8, 30, 9, 0, "Hello");
  EXPECT_EQ(text(4, 12, 18), "[Hello]");
  EXPECT_EQ(cell(5, 11), (Cell{'x', kUnder}));
}

}  // namespace
}  // namespace reelix
