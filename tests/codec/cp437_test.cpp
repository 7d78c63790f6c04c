#include "codec/cp437.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

struct Glyph {
  char32_t unicode;
  std::uint8_t byte;
  char ascii;
};

TEST(Cp437, GlyphsAndStandIns) {
  const Glyph cases[] = {
      {U' ', 0x00, ' '},      {U'\u263A', 0x01, '@'}, {U'\u2022', 0x07, 'o'},
      {U'\u266A', 0x0D, 'd'}, {U'\u25BA', 0x10, '>'}, {U'\u2191', 0x18, '^'},
      {U'\u2193', 0x19, 'v'}, {U'\u2192', 0x1A, '>'}, {U'\u2190', 0x1B, '<'},
      {U'\u25BC', 0x1F, 'v'}, {U'A', 'A', 'A'},       {U'~', '~', '~'},
      {U'\u2302', 0x7F, '^'}, {U'\u00C7', 0x80, 'C'}, {U'\u00E9', 0x82, 'e'},
      {U'\u00A2', 0x9B, 'c'}, {U'\u2591', 0xB0, '#'}, {U'\u2592', 0xB1, '#'},
      {U'\u2593', 0xB2, '#'}, {U'\u2502', 0xB3, '|'}, {U'\u2551', 0xBA, '|'},
      {U'\u2557', 0xBB, '+'}, {U'\u2500', 0xC4, '-'}, {U'\u2554', 0xC9, '+'},
      {U'\u2550', 0xCD, '='}, {U'\u250C', 0xDA, '+'}, {U'\u2588', 0xDB, '#'},
      {U'\u2584', 0xDC, '#'}, {U'\u2580', 0xDF, '#'}, {U'\u00DF', 0xE1, 'B'},
      {U'\u2261', 0xF0, '='}, {U'\u00B0', 0xF8, 'o'}, {U'\u25A0', 0xFE, '#'},
      {U'\u00A0', 0xFF, ' '},
  };
  for (const Glyph& g : cases) {
    // Cast to int so that a failure shows the byte as a number and not as a raw character.
    SCOPED_TRACE(static_cast<int>(g.byte));
    EXPECT_EQ(cp437_to_unicode(g.byte), g.unicode);
    EXPECT_EQ(cp437_to_ascii(g.byte), g.ascii);
  }
}

TEST(Cp437, EveryStandInIsPrintableAscii) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    char c = cp437_to_ascii(static_cast<std::uint8_t>(b));
    // Where char is signed, a byte of 0x80 or more passed through unchanged is negative and fails
    // the first comparison.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
  }
}

TEST(Cp437, TypedCharactersMapBackToTheirByte) {
  // Every byte of the upper half has a glyph of its own, so each comes back.
  for (int b = 0x80; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte) << b;
  }
  // The lower half is only sampled: byte 0x00 reads as a space, so that glyph cannot lead back to
  // both 0x00 and 0x20.
  EXPECT_EQ(unicode_to_cp437(U'a'), 'a');
  EXPECT_EQ(unicode_to_cp437(U'\u263A'), 0x01);
  EXPECT_EQ(unicode_to_cp437(U'\u20AC'), std::nullopt);  // the euro sign is not in it
  EXPECT_EQ(unicode_to_cp437(U'\u00C0'), std::nullopt);  // nor A grave
}

}  // namespace
}  // namespace reelix
