/*
 * Checks the conversion between colour strings and attribute bytes in both directions, with tables
 * of pairs run through one loop each.
 */
#include "devices/colour_string.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

struct ToAttr {
  const char* colour;
  int attr;
};

TEST(ColourStringTest, StringsBecomeAttributes) {
  // The low four bits are the foreground with 8 for intensity, the next three the background, and
  // 0x80 is blink. W+/R is 7 + 8 and 4 shifted up, 0x4F; the blink in W*+/R makes it 0xCF.
  const ToAttr
      cases[] =
          {
              {"N+/N", 0x08},      {"W+/R", 0x4F},
              {"W/N", 0x07},       {"w/n", 0x07},
              {"bg/gr", 0x63},     {"GR+", 0x0E},
              {"n/w", 0x70},       {"rb/b", 0x15},
              {"W+/R*", 0x4F},  // intensity and blink are skipped on the background side
              {"W+/R+", 0x4F},     {"W*+/R", 0xCF},
              {"*n/w", 0xF0},      {"W+/B,N/W", 0x1F},  // only the standard pair counts
              {"w/n,xyz 1", 0x07},                      // what follows the comma is not read
              {"/", 0x00},
          };
  for (const ToAttr& c : cases) {
    auto attr = colour_string_attribute(c.colour);
    // Stops the test here, since the next line reads the value.
    ASSERT_TRUE(attr.has_value()) << c.colour;
    EXPECT_EQ(*attr, c.attr) << c.colour;
  }
}

TEST(ColourStringTest, AnyOtherCharacterMakesTheStringInvalid) {
  for (const char* bad : {"", "X/N", "W /N", "W1/N", "BG/Y", "w/n ", "u"})
    EXPECT_FALSE(colour_string_attribute(bad).has_value()) << '"' << bad << '"';
}

// The marks come first in this direction: 0x8C is blink, intensity and red on black, "*+r/n".
TEST(ColourStringTest, AttributesBecomeLowerCaseStrings) {
  const std::pair<int, const char*> cases[] = {
      {0x07, "w/n"},   {0x1F, "+w/b"}, {0x4E, "+gr/r"}, {0xF0, "*n/w"}, {0x00, "n/n"},
      {0x35, "rb/bg"}, {0x62, "g/gr"}, {0x8C, "*+r/n"}, {0x71, "b/w"},
  };
  for (auto [attr, text] : cases)
    EXPECT_EQ(attribute_colour_string(static_cast<std::uint8_t>(attr)), text) << attr;
}

}  // namespace
}  // namespace reelix
