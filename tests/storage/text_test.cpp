// Text functions: numbers written in a width and read back, and case folding over
// code page 437 (A-Z and the accented letters with both forms in the page fold as
// pairs; letters without a capital and everything else stay).
#include "storage/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/cp437_text.h"

namespace reelix {
namespace {

using testing::cp437;

TEST(Text, NumberInAWidth) {
  struct Case {
    double value;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {12, 10, "        12"}, {0, 5, "    0"},     {2.5, 3, "  3"},  {-2.5, 3, " -3"},
      {99.4, 3, " 99"},       {0.4, 3, "  0"},     {-0.4, 3, "  0"}, {1234, 3, "***"},
      {-100, 3, "***"},       {12345, 5, "12345"}, {7, 1, "7"},      {50, 3, " 50"},
  };
  for (const Case& c : cases) EXPECT_EQ(str(c.value, c.width), c.text) << c.value;
  EXPECT_EQ(str(42), "        42");
}

TEST(Text, NumberAtTheStartOfAText) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"123", 123}, {"  42abc", 42}, {"A12", 0},      {"", 0},     {"   ", 0},
      {"-7", -7},   {"+3", 3},       {"12.5x", 12.5}, {".5", 0.5}, {"- 5", 0},
      {"007", 7},   {"1,234", 1},    {"12 34", 12},   {"3.", 3},   {"-", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << '"' << c.text << '"';
  EXPECT_FALSE(std::signbit(val("-")));  // no "-0" for a text without a number
}

TEST(Text, CaseFoldsThePagesLetterPairs) {
  struct Case {
    unsigned char small, capital;
  };
  const Case pairs[] = {
      {'a', 'A'},    // A-Z as ever
      {'z', 'Z'},    //
      {0x82, 0x90},  // é É
      {0x81, 0x9A},  // ü Ü
      {0x84, 0x8E},  // ä Ä
      {0x94, 0x99},  // ö Ö
      {0x86, 0x8F},  // å Å
      {0x91, 0x92},  // æ Æ
      {0x87, 0x80},  // ç Ç
      {0xA4, 0xA5},  // ñ Ñ
  };
  for (const Case& c : pairs) {
    SCOPED_TRACE(static_cast<int>(c.small));
    const auto small = static_cast<char>(c.small);
    const auto capital = static_cast<char>(c.capital);
    EXPECT_EQ(upper(small), capital);
    EXPECT_EQ(upper(capital), capital);
    EXPECT_EQ(lower(capital), small);
    EXPECT_EQ(lower(small), small);
  }
  // á â è ÿ ß have no capital in the page; @ [ ` { Θ ░ are no letters.
  for (int c : {0xA0, 0x83, 0x8A, 0x98, 0xE1, int{'@'}, int{'['}, int{'`'}, int{'{'}, 0xE9, 0xB0}) {
    EXPECT_EQ(upper(static_cast<char>(c)), static_cast<char>(c)) << static_cast<int>(c);
    EXPECT_EQ(lower(static_cast<char>(c)), static_cast<char>(c)) << static_cast<int>(c);
  }
  EXPECT_EQ(upper(cp437("Über alles, Amélie")), cp437("ÜBER ALLES, AMÉLIE"));
  EXPECT_EQ(lower(cp437("ÇA IRA")), cp437("ça ira"));
  // A text folds as its characters do, whatever else it holds.
  std::string every;
  for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  const std::string upper_every = upper(every);
  const std::string lower_every = lower(every);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(upper_every[static_cast<std::size_t>(c)], upper(static_cast<char>(c))) << c;
    EXPECT_EQ(lower_every[static_cast<std::size_t>(c)], lower(static_cast<char>(c))) << c;
  }
  std::string key = "1999";
  append_upper(key, cp437("ça"));
  EXPECT_EQ(key, "1999" + cp437("ÇA"));
}

}  // namespace
}  // namespace reelix
