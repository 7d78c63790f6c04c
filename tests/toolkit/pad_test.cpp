/*
 * Checks three text helpers on fixed strings: centring in a width, cutting or filling to a width,
 * and finding the starting column on an 80-column line.
 */
#include "toolkit/pad.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

TEST(Padfunc, CentresWithTheOddBlankOnTheRight) {
  struct Case {
    const char* text;
    int len;
    bool add_two;
    std::string expected;
  };
  // "Title" in 12 leaves 7 blanks, split 3 and 4; add_two gives each side one more, so the result
  // is 14 wide. Text longer than len comes back uncut.
  const Case cases[] = {
      {"View an entry", 20, true, "    View an entry     "},
      {"Title", 12, true, "    Title     "},
      {"Title", 12, false, "   Title    "},
      {"Add an entry", 20, true, "     Add an entry     "},
      {"", 3, false, "   "},
      {"exactly", 7, false, "exactly"},
      {"too long", 4, false, "too long"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PADFUNC(c.text, c.len, c.add_two), c.expected) << c.text << " " << c.len;
  EXPECT_EQ(PADFUNC("Title", 12), PADFUNC("Title", 12, true));
}

TEST(Pad, CutsOrFillsToTheWidth) {
  EXPECT_EQ(PAD("ABCDEF", 4), "ABCD");
  EXPECT_EQ(PAD("AB", 4), "AB  ");
  EXPECT_EQ(PAD("ABCD", 4), "ABCD");
  EXPECT_EQ(PAD("", 2), "  ");
  EXPECT_EQ(PAD("AB", 0), "");
}

TEST(Center, ColumnThatCentresOnEightyColumns) {
  EXPECT_EQ(CENTER(std::string(80, 'x')), 0);
  EXPECT_EQ(CENTER(std::string(81, 'x')), 0);
  // The half column is dropped: 80 - 33 leaves 47, which gives 23.
  EXPECT_EQ(CENTER(std::string(33, 'x')), 23);
  EXPECT_EQ(CENTER(std::string(79, 'x')), 0);
  EXPECT_EQ(CENTER("[ F1=Help ]"), 34);
  EXPECT_EQ(CENTER(""), 40);
}

}  // namespace
}  // namespace reelix
