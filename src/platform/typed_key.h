// The key code a typed character arrives as, for every console backend alike: ASCII
// as itself, a character code page 437 has in its upper half as that byte, any other
// as key::unicode(ch), so the text input it reaches decides what stands for it.
#pragma once

#include <string_view>
#include <vector>

namespace reelix {

int typed_key(char32_t ch);
// The keys of UTF-8 text typed a character at a time; std::invalid_argument for bytes
// that are not UTF-8. For key scripts.
std::vector<int> typed_keys(std::string_view utf8);

}  // namespace reelix
