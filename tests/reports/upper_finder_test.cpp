// The search's text finder: where a text starts in a field compared in upper case,
// against the plain reading of that rule, over fields of every length around its
// eight-place steps and with accented letters at their ends.
#include "reports/upper_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "storage/text.h"

namespace reelix {
namespace {

// The rule read plainly: the first place where every byte folds to the text's.
std::size_t first_place(std::string_view text, std::string_view needle) {
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
    if (upper(text.substr(at, needle.size())) == needle) return at;
  return std::string_view::npos;
}

TEST(UpperFinder, FindsTheFirstPlaceInUpperCase) {
  struct Case {
    std::string_view text;
    std::string_view needle;
    std::size_t at;
  };
  constexpr auto none = std::string_view::npos;
  const Case cases[] = {
      {"Star Wars", "WARS", 5},
      {"star wars: the empire strikes back", "BACK", 30},
      {"star wars: the empire strikes back", "STAR", 0},
      {"aaaaaaaaaaaaaaaaab", "AAB", 15},
      {"Title 0016 Title 0017", "TITLE 0017", 11},
      {"Alien", "ALIENS", none},
      {"", "A", none},
      {"Alien", "", 0},
      {"\x82"
       "clair au chocolat",
       "\x90"
       "CLAIR",
       0},  // é folds with É
      {"Am\x82lie et Am\x82lie", "AM\x90LIE", 0},
      {"Le cin\x82ma", "\x90MA", 6},
      {"Le cin\x82ma", "EMA", none},  // é is not E
      {"\xA0rbol", "\xA0RBOL", 0},    // á has no capital: it stays
  };
  for (const Case& c : cases) EXPECT_EQ(UpperFinder(c.needle).find(c.text), c.at) << c.text;
}

TEST(UpperFinder, AgreesWithThePlainRuleOnRandomFields) {
  // Few letters, so that the first and last letters often agree where the rest does not.
  const std::string letters = "abAB \x82\x90\x81\x9A";
  std::mt19937 draw(20261221);
  const auto word = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += letters[draw() % letters.size()];
    return s;
  };
  for (std::size_t n = 0; n <= 40; ++n) {
    for (int round = 0; round < 200; ++round) {
      const std::string text = word(n);
      const std::string needle = upper(word(1 + draw() % 10));
      ASSERT_EQ(UpperFinder(needle).find(text), first_place(text, needle))
          << '"' << text << "\" for \"" << needle << '"';
    }
  }
}

}  // namespace
}  // namespace reelix
