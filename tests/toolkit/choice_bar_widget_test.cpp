// The choice bar as a widget: events handed to it one at a time, and its drawing
// compared as a picture, with no console scripted.
#include "platform/key_codes.h"
#include "support/screen_picture.h"
#include "toolkit/choice_bar.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::screen_shows;

ChoiceBarSpec yes_no(bool cancl) {
  return {.CANCL = cancl,
          .ARG1 = " Yes ",
          .ARG2 = "  No ",
          .STDCOL = {code::W, code::B},
          .ENHCOL = {code::B, code::W},
          .ROW = 1,
          .COL1 = 2,
          .COL2 = 8,
          .LOTUSOPT = 1,
          .INPUT_VAR = "YESNO"};
}

Event pointer_at(int row, int col, bool over) {
  return {.pointer_moved = true, .over_items = over, .row = row, .col = col};
}

TEST(ChoiceBarWidget, KeysAndPointerCrossingsMoveTheHighlight) {
  ChoiceBar bar(yes_no(false));
  struct Step {
    Event event;
    Handled::Kind kind;
    int highlighted;
  };
  const Step steps[] = {
      // The pointer starts on the first choice: crossing to the second highlights it.
      {pointer_at(1, 9, true), Handled::Kind::changed, 2},
      {{.key = key::right}, Handled::Kind::changed, 1},
      {pointer_at(1, 10, true), Handled::Kind::nothing, 1},  // along the same side
      {pointer_at(5, 5, false), Handled::Kind::nothing, 1},  // off the bar
      {pointer_at(1, 11, true), Handled::Kind::changed, 2},  // back onto it
      {{.key = 'y'}, Handled::Kind::changed, 1},
      {{.key = 'N'}, Handled::Kind::changed, 2},
      {{.key = key::esc}, Handled::Kind::changed, 2},  // no cancel here: the bar stays open
      {{.key = 'x'}, Handled::Kind::nothing, 2},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(bar.handle(s.event).kind(), s.kind) << s.event.key << " " << s.event.col;
    EXPECT_EQ(bar.highlighted(), s.highlighted) << s.event.key << " " << s.event.col;
  }
  EXPECT_EQ(bar.answer(), -1);
  VideoBuffer video;
  Canvas canvas(video);
  bar.draw(canvas);
  EXPECT_TRUE(screen_shows(video, 1, 0, "   Yes    No   ", "nnsssssnhhhhhnn",
                           {{'n', 0x07}, {'s', 0x17}, {'h', 0x71}}));
  EXPECT_EQ(bar.handle({.key = key::enter}).kind(), Handled::Kind::done);
  EXPECT_EQ(bar.answer(), 2);
}

TEST(ChoiceBarWidget, CancelledByEscOrARightClickOnlyWhenAllowed) {
  for (const Event& e : {Event{.key = key::esc}, Event{.right_click = true}}) {
    ChoiceBar bar(yes_no(true));
    EXPECT_EQ(bar.handle(e).kind(), Handled::Kind::done);
    EXPECT_EQ(bar.answer(), 0);
  }
  ChoiceBar bar(yes_no(true));
  EXPECT_EQ(bar.handle({.click = true}).kind(), Handled::Kind::done);
  EXPECT_EQ(bar.answer(), 1);
}

}  // namespace
}  // namespace reelix
