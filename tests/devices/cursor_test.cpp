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
    auto token = builtin::SAVECURS(h.rt, {});
    ASSERT_TRUE(token.has_value());
    h.rt.screen.say(20, 5, "moved");
    h.video().set_cursor(Cursor{1, 2, 0, 13, !visible});
    builtin::RESTCURS(h.rt, {*token});
    EXPECT_EQ(h.video().cursor(), saved);
    EXPECT_EQ(h.rt.screen.row(), 7);
    EXPECT_EQ(h.rt.screen.col(), 33);
  }
}

TEST(CursorTokenTest, RefusedCallsGiveNoValueAndChangeNothing) {
  HeadlessRuntime h;
  h.video().set_cursor(Cursor{7, 33, 3, 9, true});
  const double token = SAVECURS(h.rt);
  EXPECT_FALSE(builtin::SAVECURS(h.rt, {1.0}).has_value());
  EXPECT_FALSE(builtin::SAVECURS(h.rt, {Value{}}).has_value());
  const Cursor moved{2, 2, 6, 7, true};
  h.video().set_cursor(moved);
  for (const Args& args : {Args{}, Args{token, token}, Args{std::string("x")}, Args{true}}) {
    EXPECT_FALSE(builtin::RESTCURS(h.rt, args).has_value());
    EXPECT_EQ(h.video().cursor(), moved) << args.size();
  }
}

}  // namespace
}  // namespace reelix
