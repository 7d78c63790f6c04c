// Text comparison as "=" and "==" compare. With exact comparison off, a = b holds when
// a begins with b (so an empty b equals anything); with it on, when both are equal
// once trailing blanks are removed. "==" always compares the exact way.
#pragma once

#include <string_view>

#include "services/settings.h"

namespace reelix {

bool equals(const Settings& settings, std::string_view a, std::string_view b);
bool exactly_equals(std::string_view a, std::string_view b);

}  // namespace reelix
