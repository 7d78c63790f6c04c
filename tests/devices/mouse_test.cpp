/*
 * Plays scripted pointer events through a headless console and reads them back with the mouse
 * functions. Each event has a time in the script and is seen once the test clock has been advanced
 * to it, so the order of advances and reads matters.
 */
#include "devices/mouse.h"

#include <gtest/gtest.h>

#include "devices/device_state.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

TEST(MouseTest, NoMouseWithoutATerminalMouse) {
  HeadlessRuntime h;
  EXPECT_FALSE(ISMOUSE(h.rt));
  EXPECT_EQ(MRESET(h.rt), 0);
}

TEST(MouseTest, ReadsThePointersCellAndButtons) {
  HeadlessRuntime h;
  h.console().set_mouse(true).at(0).mouse(5, 12, true, false).at(100).mouse(20, 70, false, true);
  EXPECT_TRUE(ISMOUSE(h.rt));
  EXPECT_EQ(MRESET(h.rt), 3);
  EXPECT_EQ(MROW(h.rt), 5);
  EXPECT_EQ(MCOL(h.rt), 12);
  EXPECT_TRUE(MLEFT(h.rt));
  EXPECT_FALSE(MRIGHT(h.rt));
  h.clock().advance(100);
  h.rt.keyboard.inkey();  // the next polling pass may take in the next button change
  EXPECT_EQ(MROW(h.rt), 20);
  EXPECT_EQ(MCOL(h.rt), 70);
  EXPECT_FALSE(MLEFT(h.rt));
  EXPECT_TRUE(MRIGHT(h.rt));
  EXPECT_EQ(device_state(h.rt).pointer_visible, 0);
}

TEST(MouseTest, PlacedPositionHoldsUntilThePointerMoves) {
  HeadlessRuntime h;
  h.console().set_mouse(true).at(50).mouse(3, 3);
  MRESET(h.rt);
  // The event due at 50 is still ahead, so the placed cell is what is reported until the clock
  // gets there.
  MTOPOS(h.rt, 5, 12);
  EXPECT_EQ(MROW(h.rt), 5);
  EXPECT_EQ(MCOL(h.rt), 12);
  h.clock().advance(50);
  EXPECT_EQ(MROW(h.rt), 3);
  EXPECT_EQ(MCOL(h.rt), 3);
  // Without an area the place is held to the screen.
  MTOPOS(h.rt, -4, 95);
  EXPECT_EQ(MROW(h.rt), 0);
  EXPECT_EQ(MCOL(h.rt), 79);
}

TEST(MouseTest, AreaClampsWhatIsReportedAndResetClearsIt) {
  HeadlessRuntime h;
  h.console()
      .set_mouse(true)
      .at(10)
      .mouse(0, 0)
      .at(20)
      .mouse(24, 79)
      .at(30)
      .mouse(5, 20)
      .at(40)
      .mouse(1, 2);
  MRESET(h.rt);
  // Driver units 24-56 vertically and 80-240 horizontally: rows 3-7, columns 10-30.
  MAREA(h.rt, 3, 10, 7, 30);
  // The two screen corners are pulled to the nearest corner of the area; 5, 20 lies inside and is
  // reported as it is.
  const int expected[][2] = {{3, 10}, {7, 30}, {5, 20}};
  for (int i = 0; i < 3; ++i) {
    h.clock().advance(10);
    EXPECT_EQ(MROW(h.rt), expected[i][0]) << i;
    EXPECT_EQ(MCOL(h.rt), expected[i][1]) << i;
  }
  // A placed position is held to the area as well, so 20, 50 becomes 7, 30.
  MTOPOS(h.rt, 20, 50);
  EXPECT_EQ(MROW(h.rt), 7);
  EXPECT_EQ(MCOL(h.rt), 30);

  EXPECT_EQ(MRESET(h.rt), 3);
  EXPECT_FALSE(device_state(h.rt).mouse_area.has_value());
  EXPECT_EQ(MROW(h.rt), 12);  // the centre of the screen
  EXPECT_EQ(MCOL(h.rt), 40);
  // The clock reaches 40 and the last event, at 1, 2. It lies outside the former area, so reading
  // it unchanged shows that the limits are gone.
  h.clock().advance(10);
  EXPECT_EQ(MROW(h.rt), 1);
  EXPECT_EQ(MCOL(h.rt), 2);
}

TEST(MouseTest, AreaGivenTheOtherWayRoundOrPastTheScreenIsPutStraight) {
  HeadlessRuntime h;
  h.console().set_mouse(true).at(10).mouse(0, 0).at(20).mouse(24, 79);
  MRESET(h.rt);
  // The corners are given bottom right first; the event at 0, 0 still reads as 3, 10.
  MAREA(h.rt, 7, 30, 3, 10);
  h.clock().advance(10);
  EXPECT_EQ(MROW(h.rt), 3);
  EXPECT_EQ(MCOL(h.rt), 10);
  // Limits beyond the screen are cut to it, so the far corner reads as 24, 79.
  MAREA(h.rt, -5, -5, 100, 100);
  h.clock().advance(10);
  EXPECT_EQ(MROW(h.rt), 24);
  EXPECT_EQ(MCOL(h.rt), 79);
  MHIDE(h.rt);
  EXPECT_EQ(device_state(h.rt).pointer_visible, 0);
}

}  // namespace
}  // namespace reelix
