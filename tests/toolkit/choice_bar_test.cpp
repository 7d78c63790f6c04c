#include "toolkit/choice_bar.h"

#include "platform/key_codes.h"
#include "support/screen_picture.h"
#include "toolkit/current_colour.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

constexpr std::uint8_t kStd = 0x1F;  // WHITE on BLUE
constexpr std::uint8_t kEnh = 0x71;  // BLUE on GREY

class Lotus : public ToolkitTest {
 protected:
  // "All information correct ? ": No cancel, " Yes " at 51, "  No " at 57.
  int correct() {
    const Palette& p = rt().pub.colours;
    return LOTUS(rt(), {.CANCL = false,
                        .ARG1 = " Yes ",
                        .ARG2 = "  No ",
                        .STDCOL = {p.WHITE, p.BLUE},
                        .ENHCOL = {p.BLUE, p.GREY},
                        .ROW = 22,
                        .COL1 = 51,
                        .COL2 = 57,
                        .LOTUSOPT = 1,
                        .INPUT_VAR = "YESNO"});
  }
  // "Do you wish to delete this entry ? ": cancellable, No first.
  int delete_entry() {
    const Palette& p = rt().pub.colours;
    return LOTUS(rt(), {.CANCL = true,
                        .ARG1 = "  No ",
                        .ARG2 = " Yes ",
                        .STDCOL = {p.WHITE, p.BLUE},
                        .ENHCOL = {p.BLUE, p.GREY},
                        .ROW = 22,
                        .COL1 = 55,
                        .COL2 = 62,
                        .LOTUSOPT = 1,
                        .INPUT_VAR = "DELREC"});
  }
  // Keys typed before the question are thrown away, so answers come a little later.
  ScriptedConsole& later() { return console().at(h.clock().now_ms() + 100); }
  void expect_highlight(int col1, int len1, int col2, int len2, int which) {
    for (int c = col1; c < col1 + len1; ++c) ASSERT_EQ(attr(22, c), which == 1 ? kEnh : kStd);
    for (int c = col2; c < col2 + len2; ++c) ASSERT_EQ(attr(22, c), which == 2 ? kEnh : kStd);
  }
};

TEST_F(Lotus, DrawsBothChoicesWithTheFirstHighlighted) {
  later().key(key::enter);
  EXPECT_EQ(correct(), 1);
  // The gap between the choices is not written.
  EXPECT_TRUE(testing::screen_shows(h.video(), 22, 51, " Yes    No ", "eeeeensssss",
                                    {{'e', kEnh}, {'s', kStd}, {'n', 0x07}}));
  EXPECT_EQ(rt().screen.standard(), kStd);
  EXPECT_EQ(rt().screen.enhanced(), kStd);
}

TEST_F(Lotus, HotLetterOnlyHighlights) {
  later().key('n');
  EXPECT_THROW(correct(), ScriptExhausted);  // still waiting: nothing was answered
  expect_highlight(51, 5, 57, 5, 2);
}

TEST_F(Lotus, KeysAndTheirAnswers) {
  struct Case {
    std::vector<int> keys;
    int answer;
  };
  const Case cases[] = {
      {{'n', key::enter}, 2},
      {{'N', key::enter}, 2},
      {{'n', 'y', key::enter}, 1},
      {{'n', 'Y', key::enter}, 1},
      {{key::right, key::enter}, 2},
      {{key::left, key::enter}, 2},
      {{' ', key::enter}, 2},
      {{key::right, key::right, key::enter}, 1},
      {{' ', key::left, key::enter}, 1},
      {{key::esc, key::enter}, 1},  // no cancelling this question
      {{key::down, key::up, 'x', key::f(10), key::enter}, 1},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) later().key(k);
    EXPECT_EQ(correct(), c.answer) << c.keys.front() << " then " << c.keys.size() - 1 << " more";
    EXPECT_TRUE(console().exhausted());
  }
}

TEST_F(Lotus, DeleteQuestionCancelsWithEsc) {
  later().key(key::esc);
  EXPECT_EQ(delete_entry(), 0);
  later().key(key::right).key(key::enter);
  EXPECT_EQ(delete_entry(), 2);
  expect_highlight(55, 5, 62, 5, 2);
}

TEST_F(Lotus, TypeAheadIsDiscarded) {
  console().key('n').key(key::enter);  // typed before the question
  console().at(100).key(key::enter);
  EXPECT_EQ(correct(), 1);
}

TEST_F(Lotus, CursorIsGivenBack) {
  rt().screen.cursor_on(true);
  rt().screen.move_to(3, 7);
  later().key(key::enter);
  correct();
  EXPECT_TRUE(rt().screen.cursor_visible());
  EXPECT_EQ(rt().screen.row(), 3);
  EXPECT_EQ(rt().screen.col(), 7);
}

TEST_F(Lotus, F1ShowsTheTopicAndKeepsAsking) {
  record_help();
  later().key(key::f1).key('n').key(key::enter);
  EXPECT_EQ(correct(), 2);
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0], (testing::HelpCall{"LOTUS", 0, "YESNO"}));
}

TEST_F(Lotus, MouseFlag) {
  rt().pub.MOUSE = true;
  later().key(key::enter);
  correct();
  EXPECT_FALSE(rt().pub.MOUSE);
  console().set_mouse(true);
  later().key(key::enter);
  correct();
  EXPECT_TRUE(rt().pub.MOUSE);
}

// "Do you wish to print this list ? ": row 9, " Yes " at 54, "  No " at 60.
class MouseLotus : public ToolkitTest {
 protected:
  MouseLotus() { console().set_mouse(true); }
  int print_list(bool cancl = true) {
    const Palette& p = rt().pub.colours;
    return LOTUS(rt(), {.CANCL = cancl,
                        .ARG1 = " Yes ",
                        .ARG2 = "  No ",
                        .STDCOL = {p.BLUE, p.CYAN},
                        .ENHCOL = {p.WHITE, p.BLACK},
                        .ROW = 9,
                        .COL1 = 54,
                        .COL2 = 60,
                        .LOTUSOPT = 1,
                        .INPUT_VAR = "YESNO"});
  }
  bool highlighted(int col) { return attr(9, col) == 0x0F; }
};

// Pointer moves, then a left click where the pointer stopped: the click answers with the
// highlighted choice, so the answer shows which side the moves left highlighted.
TEST_F(MouseLotus, ColumnCrossingSecondChoiceMovesTheHighlight) {
  struct Case {
    std::vector<int> cols;
    int answer;
  };
  const Case cases[] = {
      {{60}, 2},      // from " Yes " onto the first column of "  No "
      {{60, 63}, 2},  // a move within one side changes nothing
      {{60, 59}, 1},  // back left of COL2
      {{56, 58}, 1},     {{60, 59, 55, 61}, 2},
      {{60, 75, 62}, 2},  // off the bar and back on the same side
      {{60, 75, 56}, 1},  // off the bar and back on the other side
  };
  for (const Case& c : cases) {
    std::int64_t t = h.clock().now_ms();
    for (int col : c.cols) console().at(t += 100).mouse(9, col);
    const int last = c.cols.back();
    console().at(t += 100).mouse(9, last, true);
    console().at(t + 100).mouse(9, last, false);
    EXPECT_EQ(print_list(), c.answer) << c.cols.size() << " moves ending at " << last;
  }
}

TEST_F(MouseLotus, EachStepShowsOnTheBar) {
  console().at(100).mouse(9, 60);
  EXPECT_THROW(print_list(), ScriptExhausted);
  EXPECT_TRUE(highlighted(60));
  EXPECT_FALSE(highlighted(54));
}

TEST_F(MouseLotus, LeftClickAnswersRightClickCancelsOnlyWhenAllowed) {
  console().at(100).mouse(9, 54, true);
  console().at(200).mouse(9, 54);
  EXPECT_EQ(print_list(), 1);

  console().at(300).mouse(9, 54, false, true);
  console().at(400).mouse(9, 54);
  EXPECT_EQ(print_list(), 0);

  console().at(500).mouse(9, 54, false, true);
  console().at(600).mouse(9, 54);
  console().at(700).key(key::enter);
  EXPECT_EQ(print_list(false), 1);
}

// Off the bar the pointer changes nothing and a click answers nothing: the question
// keeps waiting with the highlight where it was.
TEST_F(MouseLotus, ClickOffTheBarAnswersNothing) {
  struct Place {
    int row, col;
  } const places[] = {{9, 75}, {9, 50}, {10, 62}, {20, 10}};
  for (const Place& p : places) {
    const std::int64_t t = h.clock().now_ms();
    console().at(t + 100).mouse(9, 60);
    console().at(t + 200).mouse(p.row, p.col);
    console().at(t + 300).mouse(p.row, p.col, true);
    console().at(t + 400).mouse(p.row, p.col, false);
    EXPECT_THROW(print_list(), ScriptExhausted) << p.row << ", " << p.col;
    EXPECT_TRUE(highlighted(60)) << p.row << ", " << p.col;
  }
}

TEST_F(MouseLotus, BothButtonsReleasedOpenHelp) {
  record_help();
  console().at(100).mouse(9, 54, true, true);
  console().at(200).mouse(9, 54);
  console().at(300).key(key::enter);
  EXPECT_EQ(print_list(), 1);
  EXPECT_EQ(helps.size(), 1u);
}

}  // namespace
}  // namespace reelix
