// Small text helpers over code page 437 bytes: case changes follow the page's own
// case pairs (A-Z and the accented letters that have both forms, cp437_letters.h);
// trims remove blanks.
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

}  // namespace reelix
