/*
 * Feeds mouse reports to a tracker and checks the state each update returns: row and column, then
 * whether buttons 1 and 3 are held. Held buttons carry over from one update to the next, so the
 * order of the reports matters.
 */
#include "platform/terminal/mouse_tracker.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

using A = MouseReport::Action;

TEST(MouseTracker, RemembersHeldButtonsThroughMotion) {
  MouseTracker m;
  // The inner parentheses keep the commas between the braces from splitting the macro's arguments.
  EXPECT_EQ((m.update(MouseReport{A::motion, 0, 5, 12})), (MouseState{5, 12, false, false}));
  EXPECT_EQ((m.update(MouseReport{A::press, 1, 5, 12})), (MouseState{5, 12, true, false}));
  EXPECT_EQ((m.update(MouseReport{A::motion, 0, 7, 20})), (MouseState{7, 20, true, false}));
  EXPECT_EQ((m.update(MouseReport{A::press, 3, 7, 20})), (MouseState{7, 20, true, true}));
  // The state has no flag for button 2, so its press changes nothing.
  EXPECT_EQ((m.update(MouseReport{A::press, 2, 7, 20})), (MouseState{7, 20, true, true}));
  EXPECT_EQ((m.update(MouseReport{A::release, 1, 7, 21})), (MouseState{7, 21, false, true}));
  EXPECT_EQ((m.update(MouseReport{A::release, 3, 7, 21})), (MouseState{7, 21, false, false}));
}

TEST(MouseTracker, AReleaseThatNamesNoButtonLetsEveryButtonGo) {
  MouseTracker m;
  m.update(MouseReport{A::press, 1, 2, 3});
  EXPECT_EQ((m.update(MouseReport{A::press, 3, 2, 3})), (MouseState{2, 3, true, true}));
  EXPECT_EQ((m.update(MouseReport{A::release, 0, 2, 4})), (MouseState{2, 4, false, false}));
}

TEST(MouseTracker, KeepsThePointerOnTheScreen) {
  MouseTracker m;
  // Row 29 is held to 24 and column 99 to 79, the last of 25 rows and 80 columns.
  EXPECT_EQ((m.update(MouseReport{A::motion, 0, 29, 99})), (MouseState{24, 79, false, false}));
  EXPECT_EQ((m.update(MouseReport{A::motion, 0, -1, -1})), (MouseState{0, 0, false, false}));
}

}  // namespace
}  // namespace reelix
