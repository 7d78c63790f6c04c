// Code page 437's letters: their case pairs and, for title order, the A-Z letter each
// one sorts with and the accent that breaks ties. The one table behind both case
// folding (text.h) and index keys (index/collation.h), so the two never disagree.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace reelix::cp437 {

// In the order ties are broken: a plain letter first, then acute, grave ...
enum class Accent : std::uint8_t {
  none,
  acute,
  grave,
  circumflex,
  diaeresis,
  ring,
  tilde,
  cedilla,
  ligature,  // æ Æ, sorted with A
  sharp,     // ß, sorted with S
};

struct AccentedLetter {
  unsigned char small;
  unsigned char capital;  // the same as `small` where the page has no capital form
  char base;              // the capital A-Z letter it sorts with
  Accent accent;
};

// Letters without a capital in the page (á, â, è, ß ...) stay as they are in upper
// case: folding them onto their base letter would make a search ignore some accents
// and not others.
inline constexpr std::array<AccentedLetter, 26> kAccentedLetters = {{
    {0x87, 0x80, 'C', Accent::cedilla},     // ç Ç
    {0x81, 0x9A, 'U', Accent::diaeresis},   // ü Ü
    {0x82, 0x90, 'E', Accent::acute},       // é É
    {0x83, 0x83, 'A', Accent::circumflex},  // â
    {0x84, 0x8E, 'A', Accent::diaeresis},   // ä Ä
    {0x85, 0x85, 'A', Accent::grave},       // à
    {0x86, 0x8F, 'A', Accent::ring},        // å Å
    {0x88, 0x88, 'E', Accent::circumflex},  // ê
    {0x89, 0x89, 'E', Accent::diaeresis},   // ë
    {0x8A, 0x8A, 'E', Accent::grave},       // è
    {0x8B, 0x8B, 'I', Accent::diaeresis},   // ï
    {0x8C, 0x8C, 'I', Accent::circumflex},  // î
    {0x8D, 0x8D, 'I', Accent::grave},       // ì
    {0x91, 0x92, 'A', Accent::ligature},    // æ Æ
    {0x93, 0x93, 'O', Accent::circumflex},  // ô
    {0x94, 0x99, 'O', Accent::diaeresis},   // ö Ö
    {0x95, 0x95, 'O', Accent::grave},       // ò
    {0x96, 0x96, 'U', Accent::circumflex},  // û
    {0x97, 0x97, 'U', Accent::grave},       // ù
    {0x98, 0x98, 'Y', Accent::diaeresis},   // ÿ
    {0xA0, 0xA0, 'A', Accent::acute},       // á
    {0xA1, 0xA1, 'I', Accent::acute},       // í
    {0xA2, 0xA2, 'O', Accent::acute},       // ó
    {0xA3, 0xA3, 'U', Accent::acute},       // ú
    {0xA4, 0xA5, 'N', Accent::tilde},       // ñ Ñ
    {0xE1, 0xE1, 'S', Accent::sharp},       // ß
}};

// The table spread out by byte, for loops that fold every byte of every key.
struct ByteTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> base{};  // the byte itself for anything but a letter
  // Among the forms of its base letter: 0 the plain letter (and anything but a
  // letter), then 1, 2 ... in the order of Accent. Below 8, so it fits in 3 bits.
  std::array<std::uint8_t, 256> accent_rank{};
};

constexpr ByteTables make_byte_tables() {
  ByteTables t;
  for (std::size_t b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const bool small = c >= 'a' && c <= 'z';
    const bool capital = c >= 'A' && c <= 'Z';
    t.upper[b] = small ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    t.lower[b] = capital ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    t.base[b] = t.upper[b];
  }
  for (const AccentedLetter& l : kAccentedLetters) {
    t.upper[l.small] = l.capital;
    t.lower[l.capital] = l.small;
    const auto rank = static_cast<std::uint8_t>(
        1 + std::count_if(kAccentedLetters.begin(), kAccentedLetters.end(),
                          [&l](const AccentedLetter& other) {
                            return other.base == l.base && other.accent < l.accent;
                          }));
    for (unsigned char c : {l.small, l.capital}) {
      t.base[c] = static_cast<unsigned char>(l.base);
      t.accent_rank[c] = rank;
    }
  }
  return t;
}

inline constexpr ByteTables kByteTables = make_byte_tables();

static_assert(std::all_of(kByteTables.accent_rank.begin(), kByteTables.accent_rank.end(),
                          [](std::uint8_t rank) { return rank <= 7; }),
              "a base letter has more than seven accented forms");

// Maps the bytes from first to last through `table` (kByteTables.upper or .base, both
// a-z onto A-Z and the rest of ASCII as it is); true when there were bytes of the
// upper half. Keys of every record pass through here: ASCII goes without a branch, so
// that the compiler does many bytes at once, and only a text with bytes of the upper
// half goes through the table.
inline bool fold_bytes(char* first, const char* last, const std::array<unsigned char, 256>& table) {
  bool upper_half = false;
  for (char* p = first; p != last; ++p) {
    const char c = *p;
    upper_half |= static_cast<unsigned char>(c) >= 0x80;
    *p = static_cast<char>(c - (c >= 'a' && c <= 'z' ? 'a' - 'A' : 0));
  }
  if (upper_half)
    for (char* p = first; p != last; ++p)
      *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
  return upper_half;
}

}  // namespace reelix::cp437
