/*
 * Formats numbers and dates through their decimal digits and parses a leading number digit by
 * digit. Both thousands formats share one grouping helper that expects digits without a sign, so
 * the signed one adds its minus afterwards.
 */
#include "storage/format.h"

#include <cmath>

namespace reelix {

namespace {

constexpr std::size_t kPictureWidth = 11;  // "###,###,###"
constexpr std::size_t kPictureDigits = 9;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string group_thousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come, this one included, are a multiple of three:
    // for 1234567 at i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string str(double value, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  const double r = std::round(value);
  // NaN, infinities and magnitudes from 1e18 up stop here, because casting a double beyond the
  // int64 range is undefined.
  if (!std::isfinite(r) || std::fabs(r) >= 1e18) return std::string(w, '*');
  const auto whole = static_cast<std::int64_t>(r);
  std::string digits = std::to_string(whole);  // never "-0": the cast drops the sign of zero
  if (digits.size() > w) return std::string(w, '*');
  return std::string(w - digits.size(), ' ') + digits;
}

std::string thousands_picture(std::int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64, whose
  // signed negation would overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = (negative ? "-" : "") + group_thousands(digits);
  // The sign takes a column too: -12,345,678 just fills the 11, while -123,456,789 needs 12 and
  // becomes asterisks.
  if (digits.size() > kPictureDigits || text.size() > kPictureWidth)
    return std::string(kPictureWidth, '*');
  text.append(kPictureWidth - text.size(), ' ');
  return text;
}

std::string with_thousands(std::uint64_t value) {
  return group_thousands(std::to_string(value));
}

std::string mdy(const Date& date) {
  // The date of a table's header is three bytes read from the file, so a damaged one
  // can hold any month or day; it shows as no date rather than spill out of its place.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return "  /  /  ";
  auto two_digits = [](int v) {
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  };
  // Adding 100 before the second remainder keeps a negative year from producing characters below
  // '0': -1 gives 99.
  return two_digits(date.month) + '/' + two_digits(date.day) + '/' +
         two_digits(((date.year % 100) + 100) % 100);
}

double val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double n = 0;
  while (i < text.size() && is_digit(text[i])) n = n * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && is_digit(text[i]); ++i) {
      n += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  // A text such as "-0" gives plain zero, not negative zero.
  return negative && n != 0 ? -n : n;
}

}  // namespace reelix
