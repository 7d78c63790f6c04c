#include "devices/cursor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

TEST(CursorTokenTest, PacksColumnRowEndAndStartIntoTheNumbersBytes) {
  HeadlessRuntime h;
  h.video().set_cursor(Cursor{7, 33, 3, 9, true});
  // Bytes: column 21h, row 07h, end line 09h, start line 03h, then four zeros.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(SAVECURS(h.rt)), 0x03090721U);
}

TEST(CursorTokenTest, RestoreBringsBackPlaceShapeAndOutputPosition) {
  for (bool visible : {true, false}) {
    HeadlessRuntime h;
    const Cursor saved{7, 33, 3, 9, visible};
    h.video().set_cursor(saved);
    const double token = SAVECURS(h.rt);
    h.rt.screen.say(20, 5, "moved");
    h.video().set_cursor(Cursor{1, 2, 0, 13, !visible});
    RESTCURS(h.rt, token);
    EXPECT_EQ(h.video().cursor(), saved);
    EXPECT_EQ(h.rt.screen.row(), 7);
    EXPECT_EQ(h.rt.screen.col(), 33);
  }
}

TEST(CursorTokenTest, ATokenPlacedOffTheScreenRestoresOnlyTheShape) {
  HeadlessRuntime h;
  h.video().set_cursor(Cursor{2, 2, 6, 7, false});
  // Column 21h, row 30h (48, below the last row), end line 09h, start line 03h.
  RESTCURS(h.rt, std::bit_cast<double>(std::uint64_t{0x03093021}));
  EXPECT_EQ(h.video().cursor(), (Cursor{2, 2, 3, 9, true}));
}

}  // namespace
}  // namespace reelix
