#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

struct Glyph {
  std::uint8_t byte;
  char32_t unicode;
  char ascii;
};

TEST(Cp437, GlyphsAndStandIns) {
  const Glyph cases[] = {
      {0x00, U' ', ' '},      {0x01, U'\u263A', '@'}, {0x07, U'\u2022', 'o'},
      {0x0D, U'\u266A', 'd'}, {0x10, U'\u25BA', '>'}, {0x18, U'\u2191', '^'},
      {0x19, U'\u2193', 'v'}, {0x1A, U'\u2192', '>'}, {0x1B, U'\u2190', '<'},
      {0x1F, U'\u25BC', 'v'}, {'A', U'A', 'A'},       {'~', U'~', '~'},
      {0x7F, U'\u2302', '^'}, {0x80, U'\u00C7', 'C'}, {0x82, U'\u00E9', 'e'},
      {0x9B, U'\u00A2', 'c'}, {0xB0, U'\u2591', '#'}, {0xB1, U'\u2592', '#'},
      {0xB2, U'\u2593', '#'}, {0xB3, U'\u2502', '|'}, {0xBA, U'\u2551', '|'},
      {0xBB, U'\u2557', '+'}, {0xC4, U'\u2500', '-'}, {0xC9, U'\u2554', '+'},
      {0xCD, U'\u2550', '='}, {0xDA, U'\u250C', '+'}, {0xDB, U'\u2588', '#'},
      {0xDC, U'\u2584', '#'}, {0xDF, U'\u2580', '#'}, {0xE1, U'\u00DF', 'B'},
      {0xF0, U'\u2261', '='}, {0xF8, U'\u00B0', 'o'}, {0xFE, U'\u25A0', '#'},
      {0xFF, U'\u00A0', ' '},
  };
  for (const Glyph& g : cases) {
    // Cast to int so that a failure shows the byte's number; a uint8_t would print as a raw
    // character.
    SCOPED_TRACE(static_cast<int>(g.byte));
    EXPECT_EQ(cp437_to_unicode(g.byte), g.unicode);
    EXPECT_EQ(cp437_to_ascii(g.byte), g.ascii);
  }
}

TEST(Cp437, EveryStandInIsPrintableAscii) {
  // An int counter, since a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    char c = cp437_to_ascii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
  }
}

TEST(Cp437, TypedCharactersMapBackToTheirByte) {
  // Every byte of the upper half has a glyph of its own, so each comes back.
  for (int b = 0x80; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte) << b;
  }
  EXPECT_EQ(unicode_to_cp437(U'a'), 'a');
  // The loop starts at 0x80, so this covers a glyph of the control range.
  EXPECT_EQ(unicode_to_cp437(U'\u263A'), 0x01);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);  // the euro sign is not in it
  EXPECT_EQ(unicode_to_cp437(U'\u00C0'), std::nullopt);  // nor A grave
}

}  // namespace
}  // namespace reelix
