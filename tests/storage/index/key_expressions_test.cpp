#include "storage/index/key_expressions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/table/table.h"
#include "support/cp437_text.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::cp437;
using testing::TempDir;

std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// The fields the keys read, in an order unlike the catalogue's, so the keys must find
// them by name.
class KeyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Table::create(dir_ / "K.DAT",
                  {{"year", 'C', 4, 0},
                   {"START_NO", 'C', start_no_width, 0},
                   {"Title", 'C', 30, 0},
                   {"TYPE", 'C', 10, 0},
                   {"TAPE_ID", 'C', 6, 0}},
                  Date{2026, 1, 1});
    table_ = Table::open(dir_ / "K.DAT");
  }

  std::string record(std::string_view year, std::string_view start, std::string_view title,
                     std::string_view type, std::string_view tape) const {
    return " " + pad(std::string(year), 4) + pad(std::string(start), start_no_width) +
           pad(std::string(title), 30) + pad(std::string(type), 10) + pad(std::string(tape), 6);
  }

  std::string key(std::string_view text, const std::string& rec) const {
    return BoundKey(key_expression(text), table_)(rec);
  }

  int start_no_width = 5;
  TempDir dir_;
  Table table_;
};

TEST_F(KeyTable, TapeKeyIsTheNumbersRightAligned) {
  struct Case {
    const char* tape;
    const char* start;
    const char* key;
  };
  const Case cases[] = {
      {"12", "100", "        12  100"},
      {"3", "5", "         3    5"},
      {"A7", "", "         0    0"},        // no number gives 0
      {"  42x", "  7", "        42    7"},  // leading blanks skipped, reading stops at x
      {"-5", "-12", "        -5  -12"},
      {"12.5", "0.4", "        13    0"},  // rounded to a whole number
      {"999999", "99999", "    99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tape);
    EXPECT_EQ(key("str(val(tape_id),10)+str(val(start_no),5)", record("", c.start, "", "", c.tape)),
              c.key);
  }
}

TEST_F(KeyTable, TapeOrderPutsTapesWithoutANumberFirst) {
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const char* tape : {"12", "3", "A7"})
    // cppcheck-suppress useStlAlgorithm ; a list of literals reads plainer as a loop
    keyed.emplace_back(
        key("str(val(tape_id),10)+str(val(start_no),5)", record("", "", "", "", tape)), tape);
  std::sort(keyed.begin(), keyed.end());
  EXPECT_EQ(keyed[0].second, "A7");
  EXPECT_EQ(keyed[1].second, "3");
  EXPECT_EQ(keyed[2].second, "12");
}

TEST_F(KeyTable, TextKeysAreUpperCasedAndOfTheirFixedLength) {
  // é has its capital É in the page; Θ is no letter and stays.
  const std::string rec = record("1999", "", cp437("The Matrix étΘ"), "sci-fi", "");
  struct Case {
    const char* text;
    std::string value;
  };
  const Case cases[] = {
      {"uppe(title)", pad(cp437("THE MATRIX ÉTΘ"), 30)},
      {"UPPE(TITLE)", pad(cp437("THE MATRIX ÉTΘ"), 30)},
      {"upper(type)+upper(title)", pad("SCI-FI", 10) + pad(cp437("THE MATRIX ÉTΘ"), 30)},
      {"year+upper(title)", "1999" + pad(cp437("THE MATRIX ÉTΘ"), 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BoundKey(key_expression(c.text), table_).value(rec), c.value);
    EXPECT_EQ(key_expression(c.text).length, c.value.size());
  }
}

// Records of (title, type, year) in the order each text key sorts them.
TEST_F(KeyTable, TextOrdersPutAccentedTitlesWithTheirBaseLetters) {
  struct Movie {
    const char* title;
    const char* type;
    const char* year;
  };
  const std::vector<Movie> movies = {
      {"Zorro", "Western", "1975"},    {"Éclair", "Comédie", "1990"}, {"Eagle", "Comedie", "1990"},
      {"Über alles", "Drama", "1990"}, {"eclair", "Comédie", "1975"}, {"Ferris", "Comedie", "1975"},
      {"éclair", "Drama", "1990"},
  };
  struct Case {
    const char* text;
    std::vector<int> order;  // record numbers from 1
  };
  const Case cases[] = {
      // A plain letter before its accented forms; equal apart from case: record order.
      {"uppe(title)", {3, 5, 2, 7, 6, 4, 1}},
      // Types that differ in an accent stay apart: Comedie, then Comédie.
      {"upper(type)+upper(title)", {3, 6, 5, 2, 7, 4, 1}},
      {"year+upper(title)", {5, 6, 1, 3, 2, 7, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(movies.size());
    for (std::size_t i = 0; i < movies.size(); ++i)
      keyed.emplace_back(key(c.text, record(movies[i].year, "", cp437(movies[i].title),
                                            cp437(movies[i].type), "")),
                         static_cast<int>(i) + 1);
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order(keyed.size());
    std::transform(keyed.begin(), keyed.end(), order.begin(),
                   [](const auto& k) { return k.second; });
    EXPECT_EQ(order, c.order);
    EXPECT_TRUE(std::all_of(keyed.begin(), keyed.end(), [&c](const auto& k) {
      return k.first.size() == key_expression(c.text).key_length();
    }));
  }
}

// What a seek compares: a whole value meets only keys equal to it apart from case; a
// value's first characters meet every key whose base letters begin so.
TEST_F(KeyTable, SeekKeysOfWholeValuesAndOfTheirFirstCharacters) {
  const BoundKey title(key_expression("uppe(title)"), table_);
  const BoundKey year(key_expression("year+upper(title)"), table_);
  const BoundKey type(key_expression("upper(type)+upper(title)"), table_);
  auto meets = [](const BoundKey& k, const std::string& sought, const std::string& rec) {
    const std::string want = k.seek_key(sought);
    return k(rec).substr(0, want.size()) == want;
  };
  const std::string plain = record("1990", "", "Eclair", "Drama", "");
  const std::string accented = record("1990", "", cp437("Éclair"), cp437("Drâma"), "");
  struct Case {
    const BoundKey& key;
    std::string sought;
    bool plain, accented;
  };
  const Case cases[] = {
      {title, pad(cp437("ÉCLAIR"), 30), false, true},
      {title, pad(cp437("éclair"), 30), false, true},  // folded as the keys are
      {title, pad("ECLAIR", 30), true, false},
      {title, "ECL", true, true},
      {title, cp437("ÉC"), true, true},
      {title, "EA", false, false},
      {year, "1990", true, true},
      {year, "1990" + pad(cp437("ÉCLAIR"), 30), false, true},
      {year, "1990EC", true, true},
      {type, pad("DRAMA", 10) + "EC", true, false},  // a whole type compares its accents
      {type, "DRA", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sought);
    EXPECT_EQ(meets(c.key, c.sought, plain), c.plain);
    EXPECT_EQ(meets(c.key, c.sought, accented), c.accented);
  }
}

TEST(KeyExpressions, CatalogueKeysInIndexOrderWithTheirLengths) {
  const auto& keys = catalogue_keys();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].text, "uppe(title)");
  EXPECT_EQ(keys[1].text, "str(val(tape_id),10)+str(val(start_no),5)");
  EXPECT_EQ(keys[2].text, "upper(type)+upper(title)");
  EXPECT_EQ(keys[3].text, "year+upper(title)");
  EXPECT_EQ(keys[catalogue::kYearOrder - 1].text, "year+upper(title)");
  EXPECT_EQ(keys[0].length, 30u);
  EXPECT_EQ(keys[1].length, 15u);
  EXPECT_EQ(keys[2].length, 40u);
  EXPECT_EQ(keys[3].length, 34u);
}

TEST(KeyExpressions, UnknownTextsAreExpressionFaults) {
  for (const char* text : {"", "upper(title)", "uppe(title)+publisher", "uppe( title)", "title"}) {
    try {
      key_expression(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.kind, FaultKind::expression);
      EXPECT_EQ(e.info, "expression error");
      EXPECT_EQ(e.operand, text);
    }
  }
}

class WideStartTable : public KeyTable {
 protected:
  WideStartTable() { start_no_width = 8; }
};

TEST_F(WideStartTable, NumberTooWideForItsWidthGivesAsterisks) {
  EXPECT_EQ(key("str(val(tape_id),10)+str(val(start_no),5)", record("", "123456", "", "", "7")),
            "         7*****");
}

// A table of another program may give a field another width: each field still keeps
// to its own part of the key, cut or padded.
TEST(KeyExpressions, FieldsOfOtherWidthsKeepToTheirParts) {
  TempDir dir;
  Table::create(dir / "W.DAT", {{"TYPE", 'C', 8, 0}, {"TITLE", 'C', 35, 0}}, Date{2026, 1, 1});
  Table t = Table::open(dir / "W.DAT");
  const std::string rec = " " + pad("drama", 8) + pad("a title longer than thirty letters", 35);
  const BoundKey type(key_expression("upper(type)+upper(title)"), t);
  EXPECT_EQ(type.value(rec), pad("DRAMA", 10) + "A TITLE LONGER THAN THIRTY LET");
  EXPECT_EQ(type(rec), type.seek_key(type.value(rec)));
}

TEST(KeyExpressions, TableWithoutAKeyFieldIsAnUndefinedFault) {
  TempDir dir;
  Table::create(dir / "N.DAT", {{"TITLE", 'C', 30, 0}}, Date{2026, 1, 1});
  Table t = Table::open(dir / "N.DAT");
  EXPECT_NO_THROW(BoundKey(key_expression("uppe(title)"), t));
  try {
    const BoundKey bound(key_expression("year+upper(title)"), t);
    ADD_FAILURE() << "bound to a missing field";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::undefined);
    EXPECT_EQ(e.operand, "YEAR");
  }
}

}  // namespace
}  // namespace reelix
