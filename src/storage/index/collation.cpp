/*
 * Builds sort keys by appending to the caller's string, leaving what it already holds untouched:
 * first the text folded to base letters, then the accent ranks packed behind it.
 */
#include "storage/index/collation.h"

#include "storage/cp437_letters.h"

namespace reelix {

namespace {
constexpr std::size_t kAccentBits = 3;
}  // namespace

std::size_t collation_length(std::size_t width) {
  // Rounds the accent bits up to whole bytes: width 10 needs 30 bits, so 4 bytes, and the key is
  // 14 long.
  return width + (kAccentBits * width + 7) / 8;
}

void append_base_letters(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out += text;
  cp437::fold_bytes(out.data() + at, out.data() + out.size(), cp437::kByteTables.base);
}

void append_collation_key(std::string& out, std::string_view text) {
  std::size_t at = out.size();
  out += text;
  const bool upper_half =
      cp437::fold_bytes(out.data() + at, out.data() + out.size(), cp437::kByteTables.base);
  at = out.size();
  out.resize(at + collation_length(text.size()) - text.size(), '\0');
  if (!upper_half) return;  // plain ASCII: no accents
  char* accents = out.data() + at;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The rank is looked up in the original text, since the copy in out has already lost its
    // accents.
    const unsigned rank = cp437::kByteTables.accent_rank[static_cast<unsigned char>(text[i])];
    for (std::size_t b = 0; b < kAccentBits; ++b) {
      if (((rank >> (kAccentBits - 1 - b)) & 1U) == 0) continue;
      // Ranks may straddle bytes: character 2 owns bits 6 to 8, so its last bit is the top bit of
      // the second byte.
      const std::size_t bit = kAccentBits * i + b;
      accents[bit / 8] = static_cast<char>(accents[bit / 8] | (0x80U >> (bit % 8)));
    }
  }
}

}  // namespace reelix
