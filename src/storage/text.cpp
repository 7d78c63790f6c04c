/*
 * Text functions that work on whole strings, beside the one-character case lookups of the header.
 * Case changes go byte by byte through the code page's tables, so a result has the length of its
 * source. The trims and val() count only the space character as blank, not tabs or line ends.
 */
#include "storage/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reelix {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void append_upper(std::string& out, std::string_view s) {
  // Folding starts at the old end, so text already in the buffer keeps its case.
  const std::size_t at = out.size();
  out += s;
  cp437::fold_bytes(out.data() + at, out.data() + out.size(), cp437::kByteTables.upper);
}

std::string upper(std::string_view s) {
  std::string out;
  append_upper(out, s);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return lower(c); });
  return out;
}

std::string ltrim(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string{} : std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
  std::size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string{} : std::string(s.substr(0, i + 1));
}

std::string trim(std::string_view s) {
  return ltrim(rtrim(s));
}

std::string str(double value, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  const double r = std::round(value);
  // The bound keeps the cast below inside the 64-bit range; infinities and NaN end here too.
  if (!std::isfinite(r) || std::fabs(r) >= 1e18) return std::string(w, '*');
  const auto whole = static_cast<std::int64_t>(r);
  std::string digits = std::to_string(whole);  // never "-0": the cast drops the sign of zero
  if (digits.size() > w) return std::string(w, '*');
  // str(2.5, 4) rounds to 3 and gives three blanks and "3"; str(12345, 4) gives "****".
  return std::string(w - digits.size(), ' ') + digits;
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
  // A zero result drops its sign, so "-0" gives plain 0.
  return negative && n != 0 ? -n : n;
}

}  // namespace reelix
