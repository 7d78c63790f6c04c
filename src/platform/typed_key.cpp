#include "platform/typed_key.h"

#include <stdexcept>

#include "codec/cp437.h"
#include "codec/utf8.h"
#include "platform/key_codes.h"

namespace reelix {

int typed_key(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  // A glyph of the control range (a typed smiley) must not pass for a control key.
  const auto byte = unicode_to_cp437(ch);
  return byte && *byte >= 0x80 ? *byte : key::unicode(ch);
}

std::vector<int> typed_keys(std::string_view utf8) {
  std::vector<int> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> c = decode_utf8(utf8, i);
    if (!c) throw std::invalid_argument("typed text that is not UTF-8");
    keys.push_back(typed_key(c->ch));
    i += c->length;
  }
  return keys;
}

}  // namespace reelix
