// The step every polling loop is built on, as a new list would use it: what one pass
// reports for clicks over and off the items, moves the loop made itself, and help.
#include "toolkit/input_step.h"

#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

class Step : public ToolkitTest {
 protected:
  Step() { console().set_mouse(true); }
  // Passes until one reports something other than an idle pass, as a loop would.
  InputPass next_event(InputStep& input, const std::string& topic = "") {
    for (;;) {
      const InputPass in = input.next(topic);
      if (in.key != 0 || in.help || in.click || in.right_click || in.pointer_moved) return in;
      rt().keyboard.idle();
    }
  }
  const Rect items{5, 10, 8, 30};
};

TEST_F(Step, LeftClicksCountOverTheItemsRightClicksAnywhere) {
  struct Case {
    int row, col;
    bool left, over;
  };
  const Case cases[] = {
      {5, 10, true, true},  {8, 30, true, true},  {4, 20, true, false},
      {9, 20, true, false}, {6, 31, true, false}, {20, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << ", " << c.col);
    InputStep input(rt(), "LIST", items);
    const std::int64_t t = h.clock().now_ms();
    console().at(t + 100).mouse(c.row, c.col, c.left, !c.left);
    console().at(t + 200).mouse(c.row, c.col);
    console().at(t + 300).key('x');
    InputPass in = next_event(input);  // the move onto the cell, with the press
    EXPECT_TRUE(in.pointer_moved);
    EXPECT_EQ(in.over_items, c.over);
    EXPECT_EQ(in.row, c.row);
    EXPECT_EQ(in.col, c.col);
    bool click = false;
    bool right_click = false;
    do {  // the release, up to the key after it
      in = next_event(input);
      click = click || in.click;
      right_click = right_click || in.right_click;
    } while (in.key == 0);
    EXPECT_EQ(click, c.left && c.over);
    EXPECT_EQ(right_click, !c.left);
  }
}

TEST_F(Step, APointerPlacedByTheLoopIsNotAMove) {
  InputStep input(rt(), "LIST", items);
  input.place_pointer(7, 12);
  console().at(100).key(key::down);
  const InputPass in = next_event(input);
  EXPECT_EQ(in.key, key::down);
  EXPECT_FALSE(in.pointer_moved);
  EXPECT_EQ(in.row, 7);
  EXPECT_EQ(in.col, 12);
}

TEST_F(Step, HelpIsShownWithTheLoopsNameAndTopicAndGivesThePointerBack) {
  std::vector<testing::HelpCall> calls;
  rt().hooks.help = [&](Runtime& r, const std::string& caller, int line, const std::string& topic) {
    calls.push_back({caller, line, topic});
    MRESET(r);  // the help window takes the mouse for itself
  };
  InputStep input(rt(), "LIST", items);
  input.place_pointer(6, 20);
  console().at(100).key(key::f1);
  console().at(200).key(key::enter);
  InputPass in = next_event(input, "SORTBY");
  EXPECT_TRUE(in.help);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (testing::HelpCall{"LIST", 0, "SORTBY"}));
  in = next_event(input);
  EXPECT_EQ(in.key, key::enter);
  EXPECT_FALSE(in.pointer_moved);
  EXPECT_EQ(in.row, 6);
  EXPECT_EQ(in.col, 20);

  // Without a caller (inside help itself) F1 is a key like any other.
  InputStep inside(rt(), "");
  console().at(300).key(key::f1);
  in = next_event(inside);
  EXPECT_EQ(in.key, key::f1);
  EXPECT_FALSE(in.help);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace reelix
