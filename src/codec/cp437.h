// Code page 437 as the terminal shows it: every byte, the control range included, has
// its PC glyph as one Unicode character, an ASCII stand-in for terminals without UTF-8,
// and typed Unicode characters map back to their byte where the code page has one.
#pragma once

#include <cstdint>
#include <optional>

namespace reelix {

// The glyph of a screen byte; 0x00 shows as a blank, as it does in the text buffer.
char32_t cp437_to_unicode(std::uint8_t byte);

// A printable ASCII character that looks most like the glyph (box lines become
// '+', '-', '|', '=', shades and blocks '#', accented letters their base letter).
char cp437_to_ascii(std::uint8_t byte);

// The byte whose glyph is `ch`, for characters typed on the keyboard. ASCII maps to
// itself; characters the code page lacks give nothing.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

}  // namespace reelix
