// dBASE's text functions over code page 437 bytes: case changes follow the page's own
// case pairs (A-Z and the accented letters that have both forms, cp437_letters.h),
// trims remove blanks, STR and VAL write and read numbers as the index keys and the
// screens do.
#pragma once

#include <string>
#include <string_view>

#include "storage/cp437_letters.h"

namespace reelix {

inline char upper(char c) {
  return static_cast<char>(cp437::kByteTables.upper[static_cast<unsigned char>(c)]);
}
inline char lower(char c) {
  return static_cast<char>(cp437::kByteTables.lower[static_cast<unsigned char>(c)]);
}
std::string upper(std::string_view s);
// The same, appended to `out`, for keys built in a reused buffer.
void append_upper(std::string& out, std::string_view s);
std::string lower(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string trim(std::string_view s);

// STR: rounded half away from zero to a whole number, right-aligned in `width`; a
// number that does not fit gives `width` asterisks.
std::string str(double value, int width = 10);
// VAL: the number at the start of a text: leading blanks skipped, then an optional
// sign, digits and a fraction after a decimal point. A text that does not begin with
// a number gives 0.
double val(std::string_view text);

}  // namespace reelix
