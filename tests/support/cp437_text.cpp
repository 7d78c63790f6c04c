/*
 * Decodes UTF-8 one character at a time and maps each code point to its single code page 437 byte
 * through unicode_to_cp437.
 */
#include "support/cp437_text.h"

#include <stdexcept>

#include "platform/terminal/cp437.h"

namespace reelix::testing {

std::string cp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + n > utf8.size()) throw std::invalid_argument("cut UTF-8");
    // For É, C3 89: n is 2, the mask 0x1F leaves 3, and 3 << 6 | 9 gives U+00C9.
    char32_t ch = n == 1 ? lead : lead & (0x7FU >> n);
    for (std::size_t k = 1; k < n; ++k)
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
    const auto byte = unicode_to_cp437(ch);
    if (!byte) throw std::invalid_argument("a character code page 437 lacks");
    out += static_cast<char>(*byte);
    i += n;
  }
  return out;
}

}  // namespace reelix::testing
