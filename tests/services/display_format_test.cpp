/*
 * Checks the texts made from numbers and dates for display: a fixed eleven-column picture with
 * thousands commas, an unpadded form for large unsigned values, and an eight-column
 * month/day/year. What cannot be shown is replaced by a filler of the same width, so columns stay
 * aligned.
 */
#include "services/display_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace reelix {
namespace {

TEST(DisplayFormat, ThousandsPicture) {
  struct Case {
    std::int64_t value;
    std::string text;
  };
  // The sign and commas use up columns: -99,999,999 fills all eleven, while -999,999,999 would
  // need twelve and becomes stars. Shorter values stand at the left with blanks behind.
  const Case cases[] = {
      {0, "0          "},       {999, "999        "},       {1234, "1,234      "},
      {1000000, "1,000,000  "}, {999999999, "999,999,999"}, {1000000000, "***********"},
      {-1234, "-1,234     "},   {-99999999, "-99,999,999"}, {-999999999, "***********"},
  };
  for (const Case& c : cases) EXPECT_EQ(thousands_picture(c.value), c.text) << c.value;
}

TEST(DisplayFormat, ThousandsInFull) {
  EXPECT_EQ(with_thousands(0), "0");
  EXPECT_EQ(with_thousands(123), "123");
  EXPECT_EQ(with_thousands(1234567890), "1,234,567,890");
  EXPECT_EQ(with_thousands(18446744073709551615ULL), "18,446,744,073,709,551,615");
}

TEST(DisplayFormat, DatesAsMonthDayYear) {
  // The century is dropped, so 1869 shows as 69, just as 1969 would.
  EXPECT_EQ(mdy(Date{2026, 12, 20}), "12/20/26");
  EXPECT_EQ(mdy(Date{1999, 1, 5}), "01/05/99");
  EXPECT_EQ(mdy(Date{2000, 2, 29}), "02/29/00");
  EXPECT_EQ(mdy(Date{0, 0, 0}), "  /  /  ");
  EXPECT_EQ(mdy(Date{1869, 7, 4}), "07/04/69");
  // A damaged header can give any byte as month or day: it never widens the text.
  for (const Date& bad : {Date{2026, 13, 1}, Date{2026, 12, 32}, Date{2026, 255, 255},
                          Date{2026, -1, 5}, Date{2026, 5, -1}})
    EXPECT_EQ(mdy(bad), "  /  /  ") << bad.month << "/" << bad.day;
}

}  // namespace
}  // namespace reelix
