#include "reports/upper_finder.h"

#include <bit>
#include <cstring>

#include "storage/text.h"

namespace reelix {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::size_t kWord = sizeof(std::uint64_t);

std::uint64_t word_at(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// a-z made A-Z in each byte; every other byte, accented letters too, as it is.
std::uint64_t ascii_upper(std::uint64_t w) {
  const std::uint64_t seven = w & kLows;
  const std::uint64_t from_a = seven + kOnes * (0x80 - 'a');
  const std::uint64_t past_z = seven + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t small = from_a & ~past_z & ~w & kHighs;
  return w - (small >> 2);
}

// The high bit of each byte that is zero, and of no other.
std::uint64_t zero_bytes(std::uint64_t w) {
  return ~(((w & kLows) + kLows) | w | kLows);
}

// The small letter that folds to a capital A-Z; any other byte folds from itself only.
unsigned char folding_from(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

template <typename Lanes>
Lanes lanes_of(unsigned char c) {
  Lanes v;
  std::memset(&v, c, sizeof v);
  return v;
}

template <typename Lanes>
Lanes lanes_at(const char* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

UpperFinder::UpperFinder(std::string_view upper_needle) : needle_(upper_needle) {
  if (needle_.empty()) return;
  const auto first = static_cast<unsigned char>(needle_.front());
  const auto last = static_cast<unsigned char>(needle_.back());
  ascii_ends_ = first < 0x80 && last < 0x80 && std::endian::native == std::endian::little;
  first_ = kOnes * first;
  last_ = kOnes * last;
  first_upper_ = lanes_of<Lanes>(first);
  first_lower_ = lanes_of<Lanes>(folding_from(first));
  last_upper_ = lanes_of<Lanes>(last);
  last_lower_ = lanes_of<Lanes>(folding_from(last));
}

bool UpperFinder::matches_at(std::string_view text, std::size_t at) const {
  for (std::size_t k = 0; k < needle_.size(); ++k)
    if (upper(text[at + k]) != needle_[k]) return false;
  return true;
}

std::size_t UpperFinder::find_one_by_one(std::string_view text) const {
  for (std::size_t at = 0; at + needle_.size() <= text.size(); ++at)
    if (matches_at(text, at)) return at;
  return std::string_view::npos;
}

std::uint64_t UpperFinder::candidates(std::string_view text, std::size_t at) const {
  return zero_bytes(ascii_upper(word_at(text.data() + at)) ^ first_) &
         zero_bytes(ascii_upper(word_at(text.data() + at + needle_.size() - 1)) ^ last_);
}

std::size_t UpperFinder::first_match(std::string_view text, std::size_t at,
                                     std::uint64_t candidates) const {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
    if (matches_at(text, place)) return place;
  }
  return std::string_view::npos;
}

// Eight places at a time while both words lie in the text: a place is a candidate
// when its byte and the one m - 1 on are the text's first and last letters. The fewer
// than eight left are looked at as the last eight places, as sixteen are below.
std::size_t UpperFinder::find_by_eight(std::string_view text) const {
  const std::size_t last_word = text.size() - (needle_.size() - 1) - kWord;
  for (std::size_t at = 0; at < last_word; at += kWord)
    if (const std::size_t place = first_match(text, at, candidates(text, at));
        place != std::string_view::npos)
      return place;
  return first_match(text, last_word, candidates(text, last_word));
}

// The first match among the sixteen places from `at`, found in one vector compare each
// for the first and the last letter as eight places are.
std::size_t UpperFinder::find_in_sixteen(std::string_view text, std::size_t at) const {
  const Lanes firsts = lanes_at<Lanes>(text.data() + at);
  const Lanes lasts = lanes_at<Lanes>(text.data() + at + needle_.size() - 1);
  const auto agree = ((firsts == first_upper_) | (firsts == first_lower_)) &
                     ((lasts == last_upper_) | (lasts == last_lower_));
  std::uint64_t halves[2];
  std::memcpy(halves, &agree, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return std::string_view::npos;
  for (std::size_t h = 0; h < 2; ++h)
    if (const std::size_t place = first_match(text, at + h * kWord, halves[h] & kHighs);
        place != std::string_view::npos)
      return place;
  return std::string_view::npos;
}

// Sixteen places at a time; the fewer than sixteen left are looked at as the last
// sixteen places, those before them again (none of them matched).
std::size_t UpperFinder::find_by_sixteen(std::string_view text) const {
  const std::size_t places = text.size() - (needle_.size() - 1);
  std::size_t at = 0;
  for (; at + sizeof(Lanes) <= places; at += sizeof(Lanes))
    if (const std::size_t place = find_in_sixteen(text, at); place != std::string_view::npos)
      return place;
  return at == places ? std::string_view::npos : find_in_sixteen(text, places - sizeof(Lanes));
}

std::size_t UpperFinder::find(std::string_view text) const {
  const std::size_t m = needle_.size();
  if (m == 0) return 0;
  if (text.size() < m) return std::string_view::npos;
  if (!ascii_ends_ || text.size() < m - 1 + kWord) return find_one_by_one(text);
  if (text.size() < m - 1 + sizeof(Lanes)) return find_by_eight(text);
  return find_by_sixteen(text);
}

std::size_t find_upper(std::string_view text, std::string_view upper_needle) {
  return UpperFinder(upper_needle).find(text);
}

}  // namespace reelix
