// UpperFinder: where an upper-case text first starts in a field compared in upper case,
// the page's accented letters folding with their capitals as A-Z do. Made once for a
// search and used on every record: it looks at sixteen (or, in a short field, eight)
// places of a field at once by the text's first and last letters, and compares in full
// only where both agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reelix {

class UpperFinder {
 public:
  explicit UpperFinder(std::string_view upper_needle);
  // From 0; npos if nowhere. An empty text is found at 0.
  std::size_t find(std::string_view text) const;

 private:
  // Sixteen bytes the compiler keeps in one vector register.
  using Lanes = std::uint8_t __attribute__((vector_size(16)));

  bool matches_at(std::string_view text, std::size_t at) const;
  std::size_t find_one_by_one(std::string_view text) const;
  std::size_t find_by_eight(std::string_view text) const;
  std::size_t find_by_sixteen(std::string_view text) const;
  std::size_t find_in_sixteen(std::string_view text, std::size_t at) const;
  // A bit in the byte of each of the eight places from `at` whose first and last letters
  // are the text's.
  std::uint64_t candidates(std::string_view text, std::size_t at) const;
  std::size_t first_match(std::string_view text, std::size_t at, std::uint64_t candidates) const;

  std::string needle_;
  // The text's first and last bytes in each byte of a word; usable only when both are
  // plain ASCII, which a byte of another letter never folds to.
  std::uint64_t first_ = 0;
  std::uint64_t last_ = 0;
  // The same in each lane, as capitals and as the small letters that fold to them.
  Lanes first_upper_{};
  Lanes first_lower_{};
  Lanes last_upper_{};
  Lanes last_lower_{};
  bool ascii_ends_ = false;
};

// Where `upper_needle` starts in `text` compared in upper case, from 0; npos if nowhere.
std::size_t find_upper(std::string_view text, std::string_view upper_needle);

}  // namespace reelix
