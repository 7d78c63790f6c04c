#include "services/display_format.h"

namespace reelix {

namespace {

constexpr std::size_t kPictureWidth = 11;  // "###,###,###"
constexpr std::size_t kPictureDigits = 9;

std::string group_thousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string thousands_picture(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = (negative ? "-" : "") + group_thousands(digits);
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
  return two_digits(date.month) + '/' + two_digits(date.day) + '/' +
         two_digits(((date.year % 100) + 100) % 100);
}

}  // namespace reelix
