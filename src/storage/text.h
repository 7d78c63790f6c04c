// Small text helpers over code page 437 bytes: case changes touch only the ASCII
// letters (as the original runtime did), trims remove blanks.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

std::string upper(std::string_view s);
std::string lower(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string trim(std::string_view s);

}  // namespace reelix
