#include "platform/terminal/mouse_tracker.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace reelix {
namespace {

TEST(MouseTracker, RemembersHeldButtonsThroughMotion) {
  MouseTracker m;
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 5, 12), (MouseState{5, 12, false, false}));
  EXPECT_EQ(m.update(BUTTON1_PRESSED, 5, 12), (MouseState{5, 12, true, false}));
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 7, 20), (MouseState{7, 20, true, false}));
  EXPECT_EQ(m.update(BUTTON3_PRESSED, 7, 20), (MouseState{7, 20, true, true}));
  EXPECT_EQ(m.update(BUTTON1_RELEASED, 7, 21), (MouseState{7, 21, false, true}));
  EXPECT_EQ(m.update(BUTTON3_RELEASED, 7, 21), (MouseState{7, 21, false, false}));
  // A folded click leaves the button up.
  m.update(BUTTON1_PRESSED, 1, 1);
  EXPECT_FALSE(m.update(BUTTON1_CLICKED, 1, 1).left);
}

TEST(MouseTracker, KeepsThePointerOnTheScreen) {
  MouseTracker m;
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 29, 99), (MouseState{24, 79, false, false}));
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, -1, -1), (MouseState{0, 0, false, false}));
}

}  // namespace
}  // namespace reelix
