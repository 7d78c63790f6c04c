#include "codec/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace reelix {

namespace {

// The glyphs of 0x00-0x1F and 0x7F-0xFF; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Indexed by byte - 0x7F, so the order is the mapping: 0x82 is entry 3, U+00E9. kHighAscii must
// keep the same order, where entry 3 is 'e'.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    U'\u2302',  // 0x7F
    // 0x80
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    // 0x90
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    // 0xA0
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    // 0xB0
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    // 0xC0
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    // 0xD0
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    // 0xE0
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    // 0xF0
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// ASCII stand-ins, indexed like the glyph tables.
constexpr char kHighAscii[] =
    "^"                  // 0x7F
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    "###|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0
    "aBgpSsutFTOd8fen"   // 0xE0
    "=+><()/=o..Vn2# ";  // 0xF0

// 0x00-0x1F: faces and card suits '*', bullets 'o', arrows by direction.
constexpr std::array<char, 32> kControlAscii = {
    ' ', '@', '@', '*', '*', '*', '*', 'o', 'o', 'o', 'o', 'm', 'f', 'd', 'd', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v'};

using GlyphByte = std::pair<char32_t, std::uint8_t>;

// Pairs each glyph with its byte, 32 from the control range and 129 from 0x7F up, which makes the
// 161 entries. The size is written out by hand, so a change to either glyph table's length has to
// be carried over here.
constexpr std::array<GlyphByte, 161> reverse_table() {
  std::array<GlyphByte, 161> t{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kControlGlyphs.size(); ++i)
    t[n++] = {kControlGlyphs[i], static_cast<std::uint8_t>(i)};
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i)
    t[n++] = {kHighGlyphs[i], static_cast<std::uint8_t>(0x7F + i)};
  // Pairs compare by glyph first, which gives the order that the binary search in unicode_to_cp437
  // depends on.
  std::sort(t.begin(), t.end());
  return t;
}

// Sorted by glyph for the look-up of typed characters.
constexpr std::array<GlyphByte, 161> kByGlyph = reverse_table();

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  // 0x7F is left out of the ASCII range because the page shows a glyph there, entry 0 of the high
  // tables.
  if (byte < 0x7F) return byte;
  return kHighGlyphs[byte - 0x7F];
}

char cp437_to_ascii(std::uint8_t byte) {
  if (byte < 0x20) return kControlAscii[byte];
  if (byte < 0x7F) return static_cast<char>(byte);
  // 0xFF gives index 128, the last character of the string before its terminating null.
  return kHighAscii[byte - 0x7F];
}

// A glyph of the control range gives its control byte, U+2022 for instance 0x07, so a caller that
// wants text only must reject bytes below 0x20 and 0x7F itself, as nearest_cp437 does. Real
// control characters such as U+0007 give nothing, since the table holds glyphs and not codes.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  // The blank of 0x00 is an ordinary space when typed, handled above.
  const auto* it = std::lower_bound(kByGlyph.begin(), kByGlyph.end(), GlyphByte{ch, 0});
  // The search stops at the first entry not below ch, which may be a different glyph or the end,
  // so the match is checked before its byte is used.
  if (it == kByGlyph.end() || it->first != ch || it->second == 0) return std::nullopt;
  return it->second;
}

}  // namespace reelix
