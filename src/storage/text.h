// Small text helpers over code page 437 bytes: case changes touch only the ASCII
// letters (as in dBASE), trims remove blanks.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

std::string upper(std::string_view s);
// The same, appended to `out`, for keys built in a reused buffer.
void append_upper(std::string& out, std::string_view s);
std::string lower(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string trim(std::string_view s);

}  // namespace reelix
