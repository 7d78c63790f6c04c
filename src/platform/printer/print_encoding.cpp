/*
 * Turns code page 437 text into another character set through a table of 256 strings, one for each
 * byte value. The named constructors fill the table once, and encode() only joins its entries. No
 * state passes from one call to the next, so a text may be split between calls at any byte.
 */
#include "platform/printer/print_encoding.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "codec/charset.h"
#include "codec/cp437.h"
#include "codec/utf8.h"

namespace reelix {

namespace {

constexpr std::uint8_t kDelete = 0x7F;

// The controls a printed page is made of; a listing carries no others.
bool is_layout_control(std::uint8_t byte) {
  return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

}  // namespace

PrintEncoding PrintEncoding::cp437() {
  PrintEncoding e;
  // The table stays empty here, so encode() must test this flag before it looks anything up.
  e.unchanged_ = true;
  return e;
}

PrintEncoding PrintEncoding::printer_device() {
  PrintEncoding e;
  for (std::size_t b = 0; b < e.bytes_.size(); ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const bool control = byte < ' ' || byte == kDelete;
    const bool page_control = byte == '\r' || byte == '\n' || byte == '\f';
    // ESC (0x1B), tab and 0x7F all become "?", while bytes from 0x80 up pass unchanged.
    e.bytes_[b].assign(1, control && !page_control ? '?' : static_cast<char>(byte));
  }
  return e;
}

PrintEncoding PrintEncoding::utf8() {
  return for_codeset("UTF-8");
}

PrintEncoding PrintEncoding::for_codeset(std::string_view codeset) {
  PrintEncoding e;
  const bool to_utf8 = names_utf8(codeset);
  // Each glyph on its own, from the initial shift state back to it, so its bytes stand
  // alone whatever came before them.
  CharsetConverter converter(to_utf8 ? "UTF-8" : codeset, "UTF-8");
  for (std::size_t b = 0; b < e.bytes_.size(); ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    std::string& out = e.bytes_[b];
    const char32_t glyph = cp437_to_unicode(byte);
    // Tested before the glyph, so these four bytes stay controls whatever glyph they map to.
    if (is_layout_control(byte)) {
      out.assign(1, static_cast<char>(byte));
    } else if (glyph < 0x80) {
      out.assign(1, static_cast<char>(glyph));
    } else {
      std::string as_utf8;
      append_utf8(as_utf8, glyph);
      // Byte 0x82 is é, U+00E9: C3 A9 in UTF-8, E9 in ISO-8859-15.
      std::optional<std::string> converted =
          to_utf8 ? std::optional(as_utf8) : converter.convert(as_utf8);
      out = converted ? *std::move(converted) : std::string(1, cp437_to_ascii(byte));
    }
  }
  return e;
}

std::string PrintEncoding::encode(std::string_view cp437) const {
  if (unchanged_) return std::string(cp437);
  std::string out;
  out.reserve(cp437.size());
  // Where char is signed, 0x82 would be a negative index without the cast.
  for (char c : cp437) out += bytes_[static_cast<std::uint8_t>(c)];
  return out;
}

}  // namespace reelix
