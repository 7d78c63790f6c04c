/*
 * Encodes characters as UTF-8 bytes and decodes them with a small state machine. A lead byte sets
 * how many bytes must follow and the range of the second; decode_utf8 runs a fresh decoder along
 * the string until a step other than more.
 */
#include "codec/utf8.h"

namespace reelix {

void append_utf8(std::string& out, char32_t ch) {
  const auto put = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

Utf8Decoder::Step Utf8Decoder::feed(unsigned char b) {
  if (left_ > 0) {
    if (b < low_ || b > high_) {
      // The refused byte may itself start a character, so a stream reader has to feed it again.
      left_ = 0;
      return Step::cut;
    }
    low_ = 0x80;
    high_ = 0xBF;
    // E2 82 AC builds up as 2h, 82h, 20ACh.
    ch_ = (ch_ << 6) | (b & 0x3F);
    return --left_ > 0 ? Step::more : Step::character;
  }
  low_ = 0x80;
  high_ = 0xBF;
  if (b < 0x80) {
    ch_ = b;
    return Step::character;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    left_ = 1;
    ch_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    left_ = 2;
    ch_ = b & 0x0F;
    // E0 9F would be an overlong form of something below U+0800; ED A0 would begin the surrogates
    // at U+D800.
    if (b == 0xE0) low_ = 0xA0;
    if (b == 0xED) high_ = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    left_ = 3;
    ch_ = b & 0x07;
    if (b == 0xF0) low_ = 0x90;
    if (b == 0xF4) high_ = 0x8F;
  } else {
    return Step::invalid;
  }
  return Step::more;
}

std::optional<Utf8Char> decode_utf8(std::string_view s, std::size_t at) {
  Utf8Decoder d;
  for (std::size_t i = at; i < s.size(); ++i) {
    switch (d.feed(static_cast<unsigned char>(s[i]))) {
      case Utf8Decoder::Step::more:
        continue;
      case Utf8Decoder::Step::character:
        return Utf8Char{d.character(), i - at + 1};
      case Utf8Decoder::Step::invalid:
      case Utf8Decoder::Step::cut:
        return std::nullopt;
    }
  }
  return std::nullopt;  // the text ends inside the character
}

}  // namespace reelix
