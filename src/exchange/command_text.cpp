/*
 * Converts character by character: the way out takes every byte, while the way in gives up the
 * whole text at the first character it cannot take.
 */
#include "exchange/command_text.h"

#include <cstdint>

#include "codec/cp437.h"
#include "codec/nearest_cp437.h"
#include "codec/utf8.h"

namespace reelix {

std::string utf8_lines(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    if (c == '\n') {
      out += '\n';
    } else {
      append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    }
  }
  return out;
}

std::optional<std::string> cp437_text(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<Utf8Char> c = decode_utf8(utf8, at);
    if (!c || c->ch < 0x20 || c->ch == 0x7F) return std::nullopt;
    const std::optional<std::string> near = nearest_cp437(c->ch);
    if (!near) return std::nullopt;
    out += *near;
    at += c->length;
  }
  return out;
}

}  // namespace reelix
