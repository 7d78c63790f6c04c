/*
 * Decodes the text one UTF-8 character at a time and adds one byte for each, so É takes two bytes
 * in and gives the single byte 0x90.
 */
#include "support/cp437_text.h"

#include <stdexcept>

#include "codec/cp437.h"
#include "codec/utf8.h"

namespace reelix::testing {

std::string cp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto decoded = decode_utf8(utf8, i);
    if (!decoded) throw std::invalid_argument("not UTF-8");
    const auto byte = unicode_to_cp437(decoded->ch);
    if (!byte) throw std::invalid_argument("a character code page 437 lacks");
    out += static_cast<char>(*byte);
    i += decoded->length;
  }
  return out;
}

}  // namespace reelix::testing
