// The modal loop as every widget is run by it: drawn first and after each change, help
// with the topic of the widget's state and a drawing after it, the pointer moved where
// the widget asks, idle passes that cost no drawing, and nothing drawn once it is done.
#include "toolkit/modal_loop.h"

#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

// '+' counts up and asks for the pointer on row 5 at the count's column; Enter ends.
class Counter {
 public:
  void draw(Canvas& canvas) const {
    ++draws;
    canvas.text(0, 0, "count " + std::to_string(count), {code::W, code::B});
  }
  Handled handle(const Event& event) {
    ++events;
    if (event.key == '+') return Handled::changed(Point{5, ++count});
    if (event.key == key::enter || event.click) return Handled::done();
    return Handled::nothing();
  }
  std::string help_topic() const { return "COUNT" + std::to_string(count); }

  int count = 0;
  mutable int draws = 0;
  int events = 0;
};
static_assert(Widget<Counter>);

class Loop : public ToolkitTest {
 protected:
  Loop() { record_help(); }
};

TEST_F(Loop, DrawsOnChangesShowsHelpForTheStateAndEndsWhenDone) {
  console().set_mouse(true);
  console().key('+').key('x').key('+').key(key::f1).key('+').key(key::enter).key('+');
  Counter counter;
  {
    ModalLoop loop(rt(), "COUNTER");
    ASSERT_TRUE(loop.mouse());
    loop.run(counter);
    EXPECT_EQ((Point{MROW(rt()), MCOL(rt())}), (Point{5, 3}));
  }
  EXPECT_EQ(counter.count, 3);
  // The first drawing, three changes and the one after help; not after Enter.
  EXPECT_EQ(counter.draws, 5);
  EXPECT_EQ(h.text(0, 0, 7), "count 3 ");
  EXPECT_EQ(helps, (std::vector<testing::HelpCall>{{"COUNTER", 0, "COUNT2"}}));
  // The '+' after Enter is left for whoever reads next.
  EXPECT_EQ(rt().keyboard.inkey(), '+');
}

TEST_F(Loop, ClicksCountOnlyInTheArea) {
  console().set_mouse(true);
  Counter counter;
  ModalLoop loop(rt(), "COUNTER", Rect{10, 10, 10, 20});
  const std::int64_t t = h.clock().now_ms();
  console().at(t + 50).key('+');
  console().at(t + 100).mouse(3, 3, true);  // a click off the area: nothing
  console().at(t + 150).mouse(3, 3);
  console().at(t + 200).key('+');
  console().at(t + 250).mouse(10, 15, true);
  console().at(t + 300).mouse(10, 15);
  loop.run(counter);
  EXPECT_EQ(counter.count, 2);
  // Two keys, two moves and the click on the area; a release off it is no event.
  EXPECT_EQ(counter.events, 5);
}

}  // namespace
}  // namespace reelix
