// Test texts written readably in the source (UTF-8) and turned into code page 437,
// the program's own text: cp437("Éclair") is "\x90" "clair".
#pragma once

#include <string>
#include <string_view>

namespace reelix::testing {

// Each character to its code page 437 byte; throws std::invalid_argument for one the
// page lacks or for text that is not UTF-8.
std::string cp437(std::string_view utf8);

}  // namespace reelix::testing
