/*
 * Draws on a Screen and compares cells, attribute bytes and cursor with worked-out values. Each
 * test gets its own runtime and screen, so nothing drawn in one is seen by another. Tests draw
 * through the screen and read back through the runtime's text(row, first column, last column),
 * both columns included. An attribute byte holds the background in its high four bits and the
 * foreground in the low four, so 0x74 is red on white.
 */
#include "services/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "services/screen_guards.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

class ScreenOutput : public ::testing::Test {
 protected:
  void fill(char c) {
    for (int r = 0; r < kRows; ++r) screen.say(r, 0, std::string(kCols, c));
  }
  HeadlessRuntime h;
  // Bound to a member of h, so h must stay declared above it: members are initialised in order of
  // declaration.
  Screen& screen = h.rt.screen;
};

TEST_F(ScreenOutput, WriteUsesTheWholePartOfFractionalPositions) {
  screen.set_colour({{code::W | code::HIGH, code::B}, {code::N, code::W}});
  const std::string help = "[ F1=Help ]";
  // The text is 11 characters long, so the column is (80 - 11) / 2 = 34.5; it fills 34 to 44 and
  // leaves the cursor at 45.
  screen.say(24, (80 - static_cast<double>(help.size())) / 2.0, help);
  EXPECT_EQ(h.text(24, 34, 44), help);
  EXPECT_EQ(h.text(24, 33, 33), " ");
  EXPECT_EQ(h.attr(24, 34), 0x1F);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 45);

  screen.say(3, (80 - 31) / 2.0, std::string(31, '*'));
  EXPECT_EQ(h.text(3, 24, 24), "*");
  EXPECT_EQ(h.text(3, 23, 23), " ");
}

TEST_F(ScreenOutput, AnEmptyTextOnlyMovesTheCursor) {
  fill('x');
  screen.say(7, 12, "");
  EXPECT_EQ(h.text(7, 12, 12), "x");
  EXPECT_EQ(screen.row(), 7);
  EXPECT_EQ(screen.col(), 12);
}

TEST_F(ScreenOutput, TextPastTheRightEdgeIsDropped) {
  screen.say(0, 78, "ABC");
  EXPECT_EQ(h.text(0, 78, 79), "AB");
  EXPECT_EQ(h.text(1, 0, 0), " ");
}

TEST_F(ScreenOutput, BoxTakesItsNineFrameCharactersClockwise) {
  fill('x');
  screen.set_colour(Colour::standard_only({code::R, code::W}));
  // Character 1 is the top left corner, 2 the top edge, and so on round to 8 for the left edge; 9
  // fills the inside. The reads below take one column more on each side, to show that the x's
  // there survive.
  screen.box(2, 3, 5, 8, "123456789");
  EXPECT_EQ(h.text(2, 2, 9), "x122223x");
  EXPECT_EQ(h.text(3, 2, 9), "x899994x");
  EXPECT_EQ(h.text(4, 2, 9), "x899994x");
  EXPECT_EQ(h.text(5, 2, 9), "x766665x");
  EXPECT_EQ(h.text(1, 3, 8), "xxxxxx");
  EXPECT_EQ(h.text(6, 3, 8), "xxxxxx");
  EXPECT_EQ(h.attr(3, 5), 0x74);

  screen.box(10, 10, 12, 14, "12345678");  // no fill character: the inside stays
  EXPECT_EQ(h.text(11, 10, 14), "8xxx4");
}

TEST_F(ScreenOutput, ScrollMovesARegionAndClearsTheFreedLines) {
  // The standard colour changes after the letters are drawn, so a line freed by a later scroll
  // (0x17) can be told from the cells drawn before (0x07).
  auto draw = [this] {
    fill('.');
    screen.set_colour(Colour::standard_only({code::W, code::N}));
    for (int i = 0; i < 5; ++i) screen.say(10 + i, 5, std::string(5, static_cast<char>('A' + i)));
    screen.set_colour(Colour::standard_only({code::W, code::B}));
  };
  auto column = [this] {
    std::string s;
    for (int r = 10; r <= 14; ++r) s += h.text(r, 5, 5);
    return s;
  };
  draw();
  // A positive count moves lines up: C, D and E go from rows 12 to 14 to rows 10 to 12. A negative
  // count moves them down, while 0 or the full height of 5 blanks the region.
  screen.scroll({10, 5, 14, 9}, 2);
  EXPECT_EQ(column(), "CDE  ");
  EXPECT_EQ(h.attr(13, 5), 0x17);  // freed in the standard colour
  EXPECT_EQ(h.text(10, 4, 10), ".CCCCC.");
  draw();
  screen.scroll({10, 5, 14, 9}, -1);
  EXPECT_EQ(column(), " ABCD");
  draw();
  screen.scroll({10, 5, 14, 9}, 0);
  EXPECT_EQ(column(), "     ");
  EXPECT_EQ(h.text(9, 5, 9), ".....");
  draw();
  screen.scroll({10, 5, 14, 9}, 5);
  EXPECT_EQ(column(), "     ");
}

TEST_F(ScreenOutput, SaveAndRestoreGiveTheImageBackWithOrWithoutTheCursor) {
  screen.set_colour(Colour::standard_only({code::GR | code::HIGH, code::RB}));
  screen.say(4, 4, "keep");
  screen.move_to(4, 8);
  const ScreenImage image = screen.save();
  screen.set_colour(Colour::standard_only({code::W, code::N}));
  screen.clear();
  screen.say(20, 70, "gone");
  screen.cursor_on(false);

  screen.restore(image);
  EXPECT_EQ(h.text(4, 4, 7), "keep");
  EXPECT_EQ(h.attr(4, 4), 0x5E);
  EXPECT_EQ(h.text(20, 70, 73), "    ");
  EXPECT_EQ(screen.row(), 20);  // the cursor stays where it was
  EXPECT_FALSE(screen.cursor_visible());

  screen.restore(image, true);
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.col(), 8);
  EXPECT_TRUE(screen.cursor_visible());
}

TEST_F(ScreenOutput, ASinglePairSetsTheStandardColourOnly) {
  screen.set_colour({{code::W | code::HIGH, code::B}, {code::N, code::BG}});
  screen.set_colour(Colour::standard_only({code::R, code::W}));
  EXPECT_EQ(screen.standard(), 0x74);
  EXPECT_EQ(screen.enhanced(), 0x30);
  EXPECT_EQ(screen.colour(), Colour::attributes(0x74, 0x30))
      << "both, as a saved colour needs them";
}

// The saved screen and colour come back when the scope ends, or once at restore();
// a scope left by an exception leaves what is there, for the error box to be drawn over.
TEST_F(ScreenOutput, SavedScreenAndColourComeBackUnlessAnExceptionLeaves) {
  fill('a');
  screen.set_colour({{code::W, code::B}, {code::N, code::W}});
  screen.move_to(3, 4);
  const auto scribble = [this] {
    fill('z');
    screen.set_colour({code::R, code::G});
    screen.move_to(9, 9);
  };
  {
    const SavedColour colour(screen);
    const SavedScreen saved(screen);
    scribble();
  }
  EXPECT_EQ(h.text(10, 0, 3), "aaaa");
  EXPECT_EQ(screen.standard(), 0x17);
  EXPECT_EQ(screen.enhanced(), 0x70);
  EXPECT_EQ(screen.row(), 9) << "the cursor stays unless asked";
  // scribble() left the cursor at 9,9; it is moved so that the next guard has row 3 to save.
  screen.move_to(3, 4);
  {
    SavedScreen saved(screen, SavedScreen::Cursor::restored);
    scribble();
    saved.restore();
    EXPECT_EQ(screen.row(), 3);
    fill('y');  // after restore() the scope's end puts nothing back
  }
  EXPECT_EQ(h.text(10, 0, 3), "yyyy");
  // Unwinding destroys both guards before the handler is entered. The screen held y's when they
  // were made, so z's afterwards show that the saved image was not put back.
  try {
    const SavedColour colour(screen);
    const SavedScreen saved(screen);
    scribble();
    throw std::runtime_error("a fault on its way to the error box");
  } catch (const std::runtime_error&) {  // NOLINT(bugprone-empty-catch)
  }
  EXPECT_EQ(h.text(10, 0, 3), "zzzz");
  EXPECT_EQ(screen.standard(), 0x24);
}

}  // namespace
}  // namespace reelix
