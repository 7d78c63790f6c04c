#include "codec/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace reelix {
namespace {

TEST(Utf8, EveryLengthEncodesAndDecodesBack) {
  for (char32_t ch :
       {U'\0', U'A', U'\u007F', U'\u0080', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uD7FF',
        U'\uE000', U'\uFFFD', U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    append_utf8(bytes, ch);
    const auto back = decode_utf8(bytes, 0);
    ASSERT_TRUE(back) << static_cast<unsigned>(ch);
    EXPECT_EQ(back->ch, ch);
    EXPECT_EQ(back->length, bytes.size());
  }
}

TEST(Utf8, BytesThatAreNoCharacterAreRefused) {
  const char* const cases[] = {
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong ASCII
      "\xE0\x80\x80",      // overlong three-byte form
      "\xED\xA0\x80",      // a surrogate
      "\xF0\x80\x80\x80",  // overlong four-byte form
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead byte
      "\xE2\x82",          // cut at the end of the text
      "\xE2\x82\x41",      // cut by another character (A)
  };
  for (const char* bytes : cases) EXPECT_EQ(decode_utf8(bytes, 0), std::nullopt) << bytes;
}

// A terminal's stream: a character cut short gives way to the byte that cut it, which
// starts afresh.
TEST(Utf8, TheStreamingDecoderHandsBackTheByteThatCutACharacter) {
  Utf8Decoder d;
  EXPECT_EQ(d.feed(0xC3), Utf8Decoder::Step::more);
  EXPECT_TRUE(d.midway());
  EXPECT_EQ(d.feed(0xC3), Utf8Decoder::Step::cut);
  EXPECT_FALSE(d.midway());
  EXPECT_EQ(d.feed(0xC3), Utf8Decoder::Step::more);
  EXPECT_EQ(d.feed(0xA9), Utf8Decoder::Step::character);
  EXPECT_EQ(d.character(), U'\u00E9');
  EXPECT_EQ(d.feed(0xBF), Utf8Decoder::Step::invalid);
  EXPECT_EQ(d.feed('x'), Utf8Decoder::Step::character);
  EXPECT_EQ(d.character(), U'x');
}

}  // namespace
}  // namespace reelix
