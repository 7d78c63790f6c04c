// The menu as a widget: built, handed events one at a time, and its drawing compared
// as a picture. No console is scripted: what a key does shows in the state and the
// drawing alone.
#include <vector>

#include "platform/key_codes.h"
#include "support/screen_picture.h"
#include "toolkit/menu.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::screen_shows;
using testing::ToolkitTest;

const testing::ColourLegend kLegend{{'i', 0x71}, {'h', 0x74}, {'b', 0x0F}, {'H', 0x5F}};

class MenuWidget : public ToolkitTest {
 protected:
  Menu make(const MenuOptions& options) {
    const MenuLook look{.FRAME = 1,
                        .FORE = code::B,
                        .BACK = code::W,
                        .HFORE = code::W | code::HIGH,
                        .HBACK = code::RB,
                        .SHADOW = 0};
    return Menu(rt(), "Order", {"Title", "Year "}, "TY", look, options);
  }
  VideoBuffer video;  // a screen of its own, blank
  Canvas canvas{video};
};

TEST_F(MenuWidget, KeysMoveTheBarAndTheDrawingFollowsIt) {
  Menu menu = make({.WINDPOS = Placement::at(2, 3)});
  struct Step {
    int key;
    int bar;
  };
  // Down wraps, a hot letter jumps, Home goes to the first, Esc to the last item.
  const Step steps[] = {{key::down, 2}, {key::down, 1}, {'y', 2}, {key::home, 1}, {key::esc, 2}};
  for (const Step& s : steps) {
    const Handled handled = menu.handle({.key = s.key});
    ASSERT_EQ(handled.kind(), Handled::Kind::changed) << s.key;
    EXPECT_EQ(menu.bar(), s.bar) << s.key;
    EXPECT_EQ(handled.pointer(), (Point{menu.row_of(s.bar), 4})) << "the pointer follows the bar";
  }
  EXPECT_EQ(menu.handle({.key = 'x'}).kind(), Handled::Kind::nothing);
  menu.draw(canvas);
  EXPECT_TRUE(screen_shows(video, 2, 3, R"(
┌─────┐
│Order│
├─────┤
│Title│
│Year │
└─────┘
)",
                           R"(
iiiiiii
iHHHHHi
iiiiiii
ihiiiii
ibbbbbi
iiiiiii
)",
                           kLegend));
}

TEST_F(MenuWidget, TheAnswerSaysHowTheMenuWasLeft) {
  struct Case {
    MenuOptions options;
    Event event;
    MenuAnswer answer;
  };
  const Case cases[] = {
      {{.STRTNO = 2}, {.key = key::enter}, {2, MenuExit::enter}},
      {{.STRTNO = 2}, {.click = true}, {2, MenuExit::click}},
      {{.TAB = true}, {.key = key::tab}, {1, MenuExit::tab}},
      {{.TAB = true}, {.key = key::ctrl_enter}, {1, MenuExit::back_tab}},
      {{.ESC_ABORT = true}, {.right_click = true}, {std::nullopt, MenuExit::escape}},
  };
  for (const Case& c : cases) {
    Menu menu = make(c.options);
    ASSERT_EQ(menu.handle(c.event).kind(), Handled::Kind::done);
    EXPECT_EQ(menu.answer().item, c.answer.item);
    EXPECT_EQ(menu.answer().how, c.answer.how);
  }
  // Without TAB, Tab is no answer.
  Menu menu = make({});
  EXPECT_EQ(menu.handle({.key = key::tab}).kind(), Handled::Kind::nothing);
}

TEST_F(MenuWidget, APointerMoveOverAnotherItemMovesTheBar) {
  Menu menu = make({.WINDPOS = Placement::at(2, 3)});
  EXPECT_EQ(menu.handle({.pointer_moved = true, .over_items = true, .row = 6, .col = 5}).kind(),
            Handled::Kind::changed);
  EXPECT_EQ(menu.bar(), 2);
  EXPECT_EQ(menu.handle({.pointer_moved = true, .over_items = true, .row = 6, .col = 6}).kind(),
            Handled::Kind::nothing)
      << "a move along the item under the bar";
  EXPECT_EQ(menu.handle({.pointer_moved = true, .over_items = false, .row = 9, .col = 5}).kind(),
            Handled::Kind::nothing);
}

}  // namespace
}  // namespace reelix
