#include "platform/terminal/mouse_tracker.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace reelix {
namespace {

using States = std::vector<MouseState>;

TEST(MouseTracker, RemembersHeldButtonsThroughMotion) {
  MouseTracker m;
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 5, 12), (States{{5, 12, false, false}}));
  EXPECT_EQ(m.update(BUTTON1_PRESSED, 5, 12), (States{{5, 12, true, false}}));
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 7, 20), (States{{7, 20, true, false}}));
  EXPECT_EQ(m.update(BUTTON3_PRESSED, 7, 20), (States{{7, 20, true, true}}));
  EXPECT_EQ(m.update(BUTTON1_RELEASED, 7, 21), (States{{7, 21, false, true}}));
  EXPECT_EQ(m.update(BUTTON3_RELEASED, 7, 21), (States{{7, 21, false, false}}));
}

TEST(MouseTracker, AFoldedClickIsThePressThenTheRelease) {
  MouseTracker m;
  EXPECT_EQ(m.update(BUTTON1_CLICKED, 14, 35),
            (States{{14, 35, true, false}, {14, 35, false, false}}));
  EXPECT_EQ(m.update(BUTTON3_DOUBLE_CLICKED, 2, 3),
            (States{{2, 3, false, true}, {2, 3, false, false}}));
  // With the other button held, it stays held through both.
  m.update(BUTTON3_PRESSED, 2, 3);
  EXPECT_EQ(m.update(BUTTON1_CLICKED, 2, 3), (States{{2, 3, true, true}, {2, 3, false, true}}));
}

TEST(MouseTracker, KeepsThePointerOnTheScreen) {
  MouseTracker m;
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, 29, 99), (States{{24, 79, false, false}}));
  EXPECT_EQ(m.update(REPORT_MOUSE_POSITION, -1, -1), (States{{0, 0, false, false}}));
}

}  // namespace
}  // namespace reelix
