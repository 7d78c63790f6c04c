/*
 * Checks CharsetConverter against a table of target, source, text and result, then against a set
 * that does not exist, and checks which spellings names_utf8 accepts.
 */
#include "codec/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace reelix {
namespace {

TEST(Charset, ConvertsWholeTextsAndSaysWhatItCannot) {
  struct Case {
    const char* to;
    const char* from;
    std::string text;
    // Empty when the text cannot be converted whole; a converted beginning is not accepted in its
    // place.
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"ISO-8859-15", "UTF-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xE9t\xE9 \xA4"},
      {"UTF-8", "CP850", "\x82\x9B", "\xC3\xA9\xC3\xB8"},
      {"ISO-8859-1", "UTF-8", "\xE2\x82\xAC", std::nullopt},  // the set has no euro sign
      {"ISO-8859-1", "UTF-8", "\xC3", std::nullopt},          // cut UTF-8
      // A stateful set ends back in its initial state, so the bytes stand alone.
      {"ISO-2022-JP", "UTF-8", "\xE6\x97\xA5", "\x1B$BF|\x1B(B"},
      {"UTF-8", "ASCII", std::string(10000, 'a'), std::string(10000, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.to) + " from " + c.from);
    CharsetConverter converter(c.to, c.from);
    // Without this stop, a set the platform lacks would let the rows that expect no result pass
    // for the wrong reason.
    ASSERT_TRUE(converter.known());
    EXPECT_EQ(converter.convert(c.text), c.expected);
  }
  CharsetConverter unknown("NO-SUCH-SET", "UTF-8");
  EXPECT_FALSE(unknown.known());
  // Even a plain ASCII letter is refused once the set is unknown.
  EXPECT_EQ(unknown.convert("a"), std::nullopt);
}

TEST(Charset, UtfEightIsKnownByAnyOfItsSpellings) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8"}) EXPECT_TRUE(names_utf8(name)) << name;
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-15", "UTF-16", ""})
    EXPECT_FALSE(names_utf8(name)) << name;
}

}  // namespace
}  // namespace reelix
