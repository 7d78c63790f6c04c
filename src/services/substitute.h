// "&name" expansion of texts (colour specs, file names): a reference to a character
// variable is replaced by its value, with one "." behind the name consumed; anything
// else stays as it is. The inserted value is not scanned again.
#pragma once

#include <string>
#include <string_view>

#include "services/publics.h"

namespace reelix {

std::string expand(std::string_view text, const Scope& scope);

}  // namespace reelix
