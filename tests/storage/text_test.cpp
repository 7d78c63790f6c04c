#include "storage/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace reelix {
namespace {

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

}  // namespace
}  // namespace reelix
