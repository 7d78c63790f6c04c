// Collation keys: titles in the order a reader expects, accents only breaking ties,
// case ignored, and plain ASCII exactly in its upper-case byte order.
#include "storage/index/collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "storage/text.h"
#include "support/cp437_text.h"

namespace reelix {
namespace {

using testing::cp437;

std::string key(std::string text, std::size_t width = 30) {
  text.resize(width, ' ');
  std::string out;
  append_collation_key(out, text);
  return out;
}

TEST(Collation, TitlesInTheOrderAReaderExpects) {
  // Each in its expected place; those on one line have the same key.
  const std::vector<std::vector<std::string>> expected = {
      {"Alien"},
      {"Amélie", "AMÉLIE"},
      {"Annie"},
      {"Æon Flux"},  // æ sorts as A, after the plain and other accented ones
      {"Ça ira"},    // the blank comes before any letter
      {"Casablanca"},
      {"Cote"},
      {"Coté"},  // an accent further on breaks the tie later
      {"Côte"},
      {"Côté"},
      {"Eagle"},
      {"Eclair", "ECLAIR"},
      {"Éclair", "éclair"},
      {"èclair"},  // grave after acute
      {"Edison"},
      {"Ferris"},
      {"Seänce"},
      {"Tron"},
      {"Über alles", "über alles"},
      {"Zorro"},
  };
  std::vector<std::string> keys;
  for (const auto& same : expected) {
    for (const std::string& title : same) {
      EXPECT_EQ(key(cp437(title)), key(cp437(same.front()))) << title << " and " << same.front();
      EXPECT_EQ(key(cp437(title)).size(), collation_length(30));
    }
    keys.push_back(key(cp437(same.front())));
  }
  for (std::size_t i = 1; i < keys.size(); ++i)
    EXPECT_LT(keys[i - 1], keys[i]) << expected[i - 1].front() << " before " << expected[i].front();
}

// Two characters share a key exactly when they are the same apart from case, so a
// whole title sought finds no other title.
TEST(Collation, TheSameKeyExactlyForTheSameTextApartFromCase) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string ta(1, static_cast<char>(a));
      const std::string tb(1, static_cast<char>(b));
      ASSERT_EQ(key(ta, 1) == key(tb, 1), upper(ta) == upper(tb)) << a << " " << b;
    }
}

// The base letters first: a title's first characters match on them alone.
TEST(Collation, BaseLettersAreTheKeysBeginning) {
  std::string base;
  append_base_letters(base, cp437("Éclâir Über"));
  EXPECT_EQ(base, "ECLAIR UBER");
  // Every accented letter of the page, 80..9A, A0..A5 and E1; the ligature sorts with
  // A, the sharp s with S.
  base.clear();
  append_base_letters(base, cp437("ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑß"));
  EXPECT_EQ(base, "CUEAAAACEEEIIIAAEAAOOOUUYOUAIOUNNS");
  EXPECT_EQ(key(cp437("Éclair")).substr(0, 30), std::string("ECLAIR") + std::string(24, ' '));
  EXPECT_EQ(collation_length(30), 42u);
  EXPECT_EQ(collation_length(10), 14u);
  EXPECT_EQ(collation_length(1), 2u);
}

// Plain ASCII titles keep the order of their upper-case bytes, ties and all: the key
// is that text, then accents that are all none.
TEST(Collation, PlainAsciiKeepsItsUpperCaseByteOrder) {
  std::mt19937 rng(20);
  std::uniform_int_distribution<int> printable(32, 126);
  for (int n = 0; n < 2000; ++n) {
    std::string title(30, ' ');
    const std::size_t length = rng() % 31;
    for (std::size_t i = 0; i < length; ++i) title[i] = static_cast<char>(printable(rng));
    ASSERT_EQ(key(title), upper(title) + std::string(12, '\0')) << title;
  }
}

}  // namespace
}  // namespace reelix
