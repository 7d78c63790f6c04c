/*
 * Checks how a foreground and background pack into one screen attribute, and how one pair or two
 * fill a Colour. The flags are bits of the result wherever they are written: HIGH adds 8 and BLINK
 * adds 0x80, so W | HIGH on R | BLINK is 0x80 + 4 x 16 + 15 = 0xCF.
 */
#include "services/colour_values.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

using code::B, code::BG, code::BLINK, code::G, code::GR, code::HIGH, code::N, code::R, code::RB,
    code::W;

TEST(ColourPair, AttributeIsBackgroundTimesSixteenPlusForeground) {
  struct Case {
    const char* written;
    ColourPair pair;
    int attr;
  };
  const Case cases[] = {
      {"W/N", {W, N}, 0x07},
      {"W+/B", {W | HIGH, B}, 0x1F},
      {"N/W", {N, W}, 0x70},
      {"BG+/RB", {BG | HIGH, RB}, 0x5B},
      {"GR+/N", {GR | HIGH, N}, 0x0E},
      {"N+/N", {N | HIGH, N}, 0x08},
      {"R/GR", {R, GR}, 0x64},
      {"G/BG", {G, BG}, 0x32},
      {"W*/B", {W | BLINK, B}, 0x97},
      {"N/N", {N, N}, 0x00},
      // The background has the eight base colours only: its flags go to the foreground.
      {"W/B+", {W, B | HIGH}, 0x1F},
      {"W+/R*", {W | HIGH, R | BLINK}, 0xCF},
      {"W+*/R", {W | HIGH | BLINK, R}, 0xCF},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pair.attribute(), c.attr) << c.written;
}

// A single pair fills both colours, so 0x9F appears twice; standard_only leaves enhanced without a
// value.
TEST(Colour, OnePairOrTwo) {
  const Colour both{W | HIGH | BLINK, B};
  EXPECT_EQ(both.standard, 0x9F);
  EXPECT_EQ(both.enhanced, 0x9F);

  const Colour two{{R, BG}, {B, BG}};
  EXPECT_EQ(two.standard, 0x34);
  EXPECT_EQ(two.enhanced, 0x31);

  const Colour one = Colour::standard_only({R, W});
  EXPECT_EQ(one.standard, 0x74);
  EXPECT_FALSE(one.enhanced.has_value());
}

}  // namespace
}  // namespace reelix
