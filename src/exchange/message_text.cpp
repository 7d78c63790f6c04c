/*
 * Turns message text into output fit for a terminal. Values can be quoted and shortened first, but
 * control characters are replaced only when say passes the whole text through terminal_safe.
 */
#include "exchange/message_text.h"

#include <cstdio>

#include "codec/utf8.h"
#include "exchange/csv_format.h"

namespace reelix {

namespace {

void append_code_point(std::string& out, char32_t c) {
  // Four digits are a minimum: 0x1B gives "U+001B". The longest result, eight digits, takes 11
  // bytes with its ending zero.
  char text[16];
  (void)std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  out += text;
}

}  // namespace

std::string terminal_safe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (is_control(byte))
        append_code_point(out, byte);
      else
        out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const auto character = decode_utf8(text, i);
    if (!character) {
      append_code_point(out, 0xFFFD);
      // One byte is skipped, so a valid character right after a stray byte is still decoded.
      ++i;
    } else if (is_control(character->ch)) {
      append_code_point(out, character->ch);
      i += character->length;
    } else {
      out.append(text.substr(i, character->length));
      i += character->length;
    }
  }
  return out;
}

std::string quoted_value(std::string_view value, std::size_t most) {
  std::size_t at = 0;
  // Steps over whole characters, so the cut never splits one; an undecodable byte counts as one
  // character.
  for (std::size_t n = 0; n < most && at < value.size(); ++n) {
    const auto character = decode_utf8(value, at);
    at += character ? character->length : 1;
  }
  // A value of exactly `most` characters ends here uncut.
  if (at >= value.size()) return "\"" + std::string(value) + "\"";
  return "\"" + std::string(value.substr(0, at)) + "\xE2\x80\xA6\"";
}

std::string count_of(std::uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void say(std::ostream& err, std::string_view text) {
  err << "reelix: " << terminal_safe(text) << '\n';
}

}  // namespace reelix
