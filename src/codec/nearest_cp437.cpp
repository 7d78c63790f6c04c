#include "codec/nearest_cp437.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "codec/cp437.h"

namespace reelix {

namespace {

// The base letter of each character of a block, by its place in the block; a blank
// where the block's character has no one-letter stand-in (those are in kWhole, or have
// none). Latin-1 letters the page has are found before this is read.
constexpr std::u32string_view kLatin1From = U"\u00C0";
constexpr std::string_view kLatin1 =
    "AAAAAAACEEEEIIII"   // U+00C0
    "DNOOOOOxOUUUUY s"   // U+00D0
    "aaaaaaaceeeeiiii"   // U+00E0
    "dnooooo ouuuuy y";  // U+00F0
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "Ii  JjKkkLlLlLlL"   // U+0130
    "lLlNnNnNn NnOoOo"   // U+0140
    "    RrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "  UuWwYyYZzZzZzs";  // U+0170

struct Whole {
  char32_t ch;
  std::string_view text;  // code page 437 bytes
};

// Stand-ins of more than a base letter: the accented form the page has where the
// letter is its nearest (the double acute of Hungarian as the diaeresis), ligatures as
// their letters, and typographic punctuation as what a typewriter had.
constexpr Whole kWhole[] = {
    {U'\u00A9', "(C)"},  {U'\u00AE', "(R)"},  {U'\u00B3', "3"},    {U'\u00B4', "'"},
    {U'\u00B8', ","},    {U'\u00B9', "1"},    {U'\u00BE', "3/4"},  {U'\u00DE', "Th"},
    {U'\u00FE', "th"},   {U'\u0132', "IJ"},   {U'\u0133', "ij"},   {U'\u0149', "'n"},
    {U'\u0150', "\x99"}, {U'\u0151', "\x94"}, {U'\u0152', "OE"},   {U'\u0153', "oe"},
    {U'\u0170', "\x9A"}, {U'\u0171', "\x81"}, {U'\u0218', "S"},    {U'\u0219', "s"},
    {U'\u021A', "T"},    {U'\u021B', "t"},    {U'\u02BC', "'"},    {U'\u02C6', "^"},
    {U'\u02DC', "~"},    {U'\u2002', " "},    {U'\u2003', " "},    {U'\u2009', " "},
    {U'\u2010', "-"},    {U'\u2011', "-"},    {U'\u2012', "-"},    {U'\u2013', "-"},
    {U'\u2014', "-"},    {U'\u2015', "-"},    {U'\u2018', "'"},    {U'\u2019', "'"},
    {U'\u201A', "'"},    {U'\u201B', "'"},    {U'\u201C', "\""},   {U'\u201D', "\""},
    {U'\u201E', "\""},   {U'\u201F', "\""},   {U'\u2022', "\xF9"}, {U'\u2026', "..."},
    {U'\u202F', " "},    {U'\u2032', "'"},    {U'\u2033', "\""},   {U'\u2039', "<"},
    {U'\u203A', ">"},    {U'\u20AC', "EUR"},  {U'\u2122', "TM"},   {U'\u2212', "-"},
};

static_assert(kLatin1.size() == 0x40 && kLatinExtendedA.size() == 0x80);
static_assert(std::is_sorted(std::begin(kWhole), std::end(kWhole),
                             [](const Whole& a, const Whole& b) { return a.ch < b.ch; }));

std::optional<std::string> base_letter(std::string_view block, char32_t first, char32_t ch) {
  if (ch < first || ch - first >= block.size()) return std::nullopt;
  const char letter = block[ch - first];
  if (letter == ' ') return std::nullopt;
  return std::string(1, letter);
}

}  // namespace

std::optional<std::string> nearest_cp437(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return std::nullopt;
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  // A glyph of the page's control range (a smiley, a note) stands for a control byte,
  // which text must not hold.
  if (const auto byte = unicode_to_cp437(ch)) {
    if (*byte < 0x80) return std::nullopt;
    return std::string(1, static_cast<char>(*byte));
  }
  const auto* whole = std::lower_bound(std::begin(kWhole), std::end(kWhole), ch,
                                       [](const Whole& w, char32_t c) { return w.ch < c; });
  if (whole != std::end(kWhole) && whole->ch == ch) return std::string(whole->text);
  if (auto letter = base_letter(kLatin1, kLatin1From.front(), ch)) return letter;
  return base_letter(kLatinExtendedA, U'\u0100', ch);
}

}  // namespace reelix
