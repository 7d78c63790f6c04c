// The search: what each field's text finds, the results window and its highlight, the
// third column's window on long texts, pages of 16 hits and the page keys, the count
// at the end, the progress on the border, and the ways out (Esc, a blank text, no hit;
// the empty catalogue's notice is in empty_catalogue_test.cpp).
#include "reports/search.h"

#include "reports/locate_progress.h"

#include <algorithm>

#include "operations/operations_fixture.h"
#include "platform/key_codes.h"
#include "reports/result_pages.h"
#include "support/cp437_text.h"
#include "support/page_walks.h"
#include "support/screen_picture.h"

namespace reelix {
namespace {

using testing::cp437;
using testing::OperationsTest;
using testing::Record;
using testing::screen_shows;

class Search : public OperationsTest {
 protected:
  // One search: the field's hot letter, the text and Enter; `at_results` runs where the
  // results wait for the last key; then Esc leaves the field menu.
  void search(char hot, std::string_view typed, const std::function<void()>& at_results) {
    console().key(hot).key(key::enter).text(typed).key(key::enter);
    console().then(at_results).key(' ');
    console().key(key::esc);
    LOC_INFO(rt());
    EXPECT_TRUE(console().exhausted());
  }

  // The tape IDs on the page, top to bottom, blanks trimmed.
  std::vector<std::string> page() {
    std::vector<std::string> ids;
    for (int row = 5; row <= 20; ++row) {
      const std::string id = trim(text(row, 5, 10));
      if (!id.empty()) ids.push_back(id);
    }
    return ids;
  }
};

const std::vector<Record> kTapes = {
    {{"TITLE", "Star Wars"},
     {"TAPE_ID", "12"},
     {"YEAR", "1977"},
     {"TYPE", "Sci-Fi"},
     {"RATING", "PG"},
     {"PUBLISHER", "Fox"},
     {"REMARK2", "a cult film"}},
    {{"TITLE", "The Godfather"},
     {"TAPE_ID", "123"},
     {"YEAR", "1972"},
     {"TYPE", "Drama"},
     {"RATING", "R"},
     {"ACTOR", "Marlon Brando"},
     {"REMARK1", "Cult"},
     {"REMARK3", "cult too"}},
    {{"TITLE", "Casablanca"},
     {"TAPE_ID", "012"},
     {"YEAR", "1942"},
     {"TYPE", "drama"},
     {"RATING", "PG-13"},
     {"ACTRESS", "Ingrid Bergman"}},
    {{"TITLE", "Heat"}, {"TAPE_ID", " 12"}, {"YEAR", "2005"}, {"TYPE", "Action"}, {"RATING", "pg"}},
};

TEST_F(Search, WhatEachFieldFinds) {
  struct Case {
    char hot;
    const char* typed;
    std::vector<std::string> ids;  // in record order
    std::vector<std::string> third;
  };
  const std::vector<Case> cases = {
      {'Y', "19", {"12", "123", "012"}, {"1977", "1972", "1942"}},
      {'I', "12", {"12", "12"}, {"12", "12"}},  // not 123 nor 012; " 12" trimmed
      {'R', "pg", {"12", "12"}, {"PG", "pg"}},  // not PG-13
      {'E', "DRA", {"123", "012"}, {"Drama", "drama"}},
      {'T', "  star", {"12"}, {"Star Wars"}},    // leading blanks dropped
      {'T', "e g", {"123"}, {"The Godfather"}},  // a blank inside stays
      {'P', "ox", {"12"}, {"Fox"}},
      {'A', "brando", {"123"}, {"Marlon Brando"}},
      {'S', "berg", {"012"}, {"Ingrid Bergman"}},
      {'M', "cult", {"12", "123"}, {"a cult film", "Cult"}},  // the first line that has it
      {'T', "zzz", {}, {}},
  };
  catalogue(kTapes);
  for (const Case& c : cases) {
    search(c.hot, c.typed, [&] {
      EXPECT_EQ(page(), c.ids) << c.hot << " " << c.typed;
      for (std::size_t i = 0; i < c.third.size(); ++i)
        EXPECT_EQ(trim(text(5 + static_cast<int>(i), 43, 74)), c.third[i]) << c.typed;
      EXPECT_EQ(text(23, 24, 54), "Press any key to Return to Menu");
    });
  }
}

// Case is ignored for the page's accented letters as for A-Z; their accents are not.
TEST_F(Search, AccentedLettersMatchInEitherCase) {
  catalogue({{{"TITLE", cp437("Über alles")}, {"TAPE_ID", "1"}},
             {{"TITLE", cp437("Amélie")}, {"TAPE_ID", "2"}},
             {{"TITLE", cp437("Ça ira")}, {"TAPE_ID", "3"}, {"REMARK2", cp437("Café au lait")}},
             {{"TITLE", "Uber"}, {"TAPE_ID", "4"}, {"TYPE", cp437("Comédie")}}});
  struct Case {
    char hot;
    std::string typed;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {'T', cp437("über"), {"1"}},  // Ü and ü are one letter, u is another
      {'T', "ub", {"4"}},
      {'T', cp437("AMÉ"), {"2"}},
      {'T', cp437("amél"), {"2"}},
      {'T', cp437("ça"), {"3"}},
      {'M', cp437("CAFÉ"), {"3"}},
      {'E', cp437("COMÉDIE"), {"4"}},
      {'T', "ame", {}},
  };
  for (const Case& c : cases)
    search(c.hot, c.typed, [&] { EXPECT_EQ(page(), c.ids) << c.hot << " " << c.typed; });
}

TEST_F(Search, FindsTheTextWhereverItStandsInTheField) {
  // Texts that repeat their own letters, near misses before a hit, a hit in the last
  // columns of a full field, and a text of one letter.
  catalogue({{{"TITLE", "Mississippi Burning"}, {"TAPE_ID", "1"}},
             {{"TITLE", "The Abbabba Abbey"}, {"TAPE_ID", "2"}},
             {{"TITLE", std::string(29, 'a') + "b"}, {"TAPE_ID", "3"}},
             {{"TITLE", "Xanadu"}, {"TAPE_ID", "4"}},
             {{"TITLE", "Xbabab"}, {"TAPE_ID", "5"}}});
  struct Case {
    const char* typed;
    std::vector<std::string> ids;
  };
  for (const Case& c :
       {Case{"ssipp", {"1"}}, Case{"issi", {"1"}}, Case{"SIPPI B", {"1"}}, Case{"abbey", {"2"}},
        Case{"bbab", {"2"}}, Case{"aaab", {"3"}}, Case{"b", {"1", "2", "3", "5"}},
        Case{"xanadu", {"4"}}, Case{"adu", {"4"}}, Case{"abab", {"5"}}, Case{"adux", {}},
        Case{"ba a", {"2"}}, Case{"mississippi burnings", {}}}) {
    search('T', c.typed, [&] { EXPECT_EQ(page(), c.ids) << c.typed; });
  }
}

TEST_F(Search, TheResultsWindowWithAHighlightedHit) {
  catalogue(kTapes);
  search('T', "war", [&] {
    EXPECT_TRUE(screen_shows(h.video(), 2, 4, R"(
┌─────────────────── Searching database  100 % done ───────────────────┐
│Tape    T i t l e                      Search String Contents         │
├──────────────────────────────────────────────────────────────────────┤
│12     Star Wars                      Star Wars                       │
│                                                                      │
)"));
    // "War" is white on red; the rest of the row blue on grey.
    EXPECT_TRUE(
        screen_shows(h.video(), 5, 43, "Star Wars", "bbbbbrrrb", {{'b', 0x71}, {'r', 0x4F}}));
    EXPECT_EQ(attr(3, 5), 0x74) << "the header red on grey";
    EXPECT_EQ(attr(2, 45), 0x4F) << "the progress white on red";
    EXPECT_EQ(attr(2, 30), 0x4F);
    EXPECT_NE(text(24, 0, 79).find("Search Option"), std::string::npos);
  });
  EXPECT_EQ(rt().pub.OPTION, std::nullopt) << "OPTION as it was before";
  EXPECT_FALSE(rt().work.is_open());
  EXPECT_TRUE(rt().screen.cursor_visible());
}

TEST_F(Search, WithoutIbmNothingIsHighlighted) {
  catalogue(kTapes);
  rt().pub.IBM = false;
  search('T', "war", [&] { EXPECT_EQ(attr(5, 48), 0x71); });
}

TEST_F(Search, TheThirdColumnShowsThirtyCharactersAroundAMatchInALongText) {
  // Fifty characters with a marker "QQ" at a chosen position (from 1).
  auto actor = [](int at) {
    std::string s;
    for (int i = 0; i < 50; ++i) s += static_cast<char>('a' + i % 26);
    s.replace(static_cast<std::size_t>(at - 1), 2, "QQ");
    return s;
  };
  struct Case {
    int match_at;
    int shown_from;
  };
  const Case cases[] = {{20, 20}, {15, 9}, {5, 1}};
  std::vector<Record> records(std::size(cases));
  std::transform(std::begin(cases), std::end(cases), records.begin(), [&](const Case& c) {
    return Record{{"TITLE", "x"}, {"ACTOR", actor(c.match_at)}};
  });
  records.push_back({{"TITLE", "short"}, {"ACTOR", "  Two QQ Words"}});
  catalogue(records);
  search('A', "qq", [&] {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const int row = 5 + static_cast<int>(i);
      const std::string want = actor(cases[i].match_at).substr(cases[i].shown_from - 1, 30);
      EXPECT_EQ(text(row, 43, 72), want) << cases[i].match_at;
      const int col = 43 + (cases[i].match_at - cases[i].shown_from);
      EXPECT_EQ(attr(row, col), 0x4F) << cases[i].match_at;
      EXPECT_EQ(attr(row, col + 1), 0x4F);
      EXPECT_EQ(attr(row, col + 2), 0x71);
    }
    EXPECT_EQ(text(8, 43, 54), "Two QQ Words") << "a text of 30 or less is shown trimmed";
    EXPECT_EQ(attr(8, 47), 0x4F);
  });
}

TEST_F(Search, AMatchCutOffByTheWindowIsNotHighlightedElsewhere) {
  // The match starts at 10 and runs past the 30 characters shown.
  std::string actor = std::string(9, 'a') + std::string(25, 'Q') + std::string(16, 'b');
  catalogue({{{"TITLE", "x"}, {"ACTOR", actor}}});
  search('A', std::string(25, 'q'), [&] {
    EXPECT_EQ(text(5, 43, 72), actor.substr(0, 30));
    for (int col = 43; col <= 72; ++col) EXPECT_EQ(attr(5, col), 0x71) << col;
  });
}

TEST_F(Search, SixteenHitsAPage) {
  struct Case {
    int records;
    int second_page;
    const char* at_prompt;  // the share of records when the prompt stands on the 16th
  };
  for (const Case& c : {Case{16, 0, "100 % done"}, Case{17, 1, " 94 % done"}}) {
    std::vector<Record> records;
    for (int i = 1; i <= c.records; ++i) records.push_back(testing::numbered(i));
    catalogue(records);
    console().key('T').key(key::enter).text("title").key(key::enter);
    console().then([&] {
      EXPECT_EQ(page().size(), 16U) << c.records;
      EXPECT_EQ(page().back(), "16");
      EXPECT_EQ(text(23, 17, 61), "Press Q to Quit or any other key to view more");
      EXPECT_EQ(text(2, 45, 54), c.at_prompt);
    });
    console().key(key::esc);  // Esc turns the page too
    console().then([&] {
      EXPECT_EQ(page().size(), static_cast<std::size_t>(c.second_page)) << c.records;
      EXPECT_EQ(text(23, 1, 78),
                std::string(23, ' ') + "Press any key to Return to Menu" + std::string(24, ' '));
      EXPECT_EQ(text(2, 45, 54), "100 % done");
    });
    console().key(' ').key(key::esc);
    LOC_INFO(rt());
    EXPECT_TRUE(console().exhausted());
  }
}

// `hits` records that the search for "title" finds, each followed by one it does not:
// the hits are records 1, 3, 5 ... with tape IDs to match.
std::vector<Record> every_other(int hits) {
  std::vector<Record> records;
  for (int i = 1; i <= 2 * hits; ++i) {
    Record r = testing::numbered(i);
    if (i % 2 == 0) r["TITLE"] = "Other";
    records.push_back(r);
  }
  return records;
}

// Pages already seen are shown again from the hits kept, and the scan goes on after
// the last hit found; the border keeps the scan's share (record number of 2 x hits).
TEST_F(Search, PageKeysGoBackThroughThePagesFoundAndTheScanGoesOn) {
  const std::vector<testing::PageWalk> walks = {
      {0,
       {{0, "", 0, true, "100"},
        {key::pgup, "", 0, true, "100"},  // nowhere to go: nothing happens
        {key::end, "", 0, true, "100"}}},
      {16,
       {{0, "1", 16, false, " 97"},
        {key::pgup, "1", 16, false, " 97"},
        {key::pgdn, "", 0, true, "100"},  // the scan ends on an empty page
        {key::pgup, "1", 16, true, "100"},
        {key::pgdn, "1", 16, true, "100"}}},
      {32,
       {{0, "1", 16, false, " 48"},
        {key::pgdn, "33", 16, false, " 98"},
        {key::pgup, "1", 16, false, " 98"},  // drawn from the hits kept
        {key::pgdn, "33", 16, false, " 98"},
        {key::home, "1", 16, false, " 98"},
        {key::end, "33", 16, true, "100"},  // the scan runs to the end: this is the last
        {key::home, "1", 16, false, "100"},
        {' ', "33", 16, true, "100"}}},
      {33,
       {{0, "1", 16, false, " 47"},
        {key::pgdn, "33", 16, false, " 95"},
        {key::pgup, "1", 16, false, " 95"},
        {key::end, "65", 1, true, "100"},
        {key::pgup, "33", 16, false, "100"},
        {key::esc, "65", 1, true, "100"}}},
  };
  testing::walk_pages(
      h, walks, 45, "hits",
      [&](int hits) {
        catalogue(hits > 0 ? every_other(hits) : kTapes);
        console().key('T').key(key::enter).text("title").key(key::enter);
      },
      [&] {
        console().key('x').key(key::esc);  // any key leaves the last page; Esc the menu
        LOC_INFO(rt());
      });
}

// The count once the scan is done, centred on the bottom border in the title's
// colours, and still there when the pages are turned back.
TEST_F(Search, TheLastScreenSaysHowManyWereFound) {
  struct Case {
    int hits;
    const char* count;  // on row 21, blanks included
  };
  for (const Case& c : {Case{40, " 40 entries found "}, Case{16, " 16 entries found "},
                        Case{1, " 1 entry found "}}) {
    catalogue(every_other(c.hits));
    const int col = (80 - static_cast<int>(std::string(c.count).size())) / 2;
    console().key('T').key(key::enter).text("title").key(key::enter);
    if (c.hits >= 16) {
      console().then([&] {
        EXPECT_EQ(text(21, 20, 59), std::string(40, '\xC4')) << "no count while it scans";
      });
      console().key(key::end);
    }
    console().then([&] {
      EXPECT_EQ(text(21, col, col + static_cast<int>(std::string(c.count).size()) - 1), c.count);
      EXPECT_EQ(attr(21, col), 0x4F) << c.hits;
      EXPECT_EQ(attr(21, col + 2), 0x4F);
      EXPECT_EQ(ch(21, col - 1), 0xC4) << "the rest of the border stays";
      EXPECT_EQ(text(23, 24, 54), "Press any key to Return to Menu");
      if (c.hits == 16) {
        EXPECT_EQ(trim(text(20, 5, 10)), "31") << "the 16th row as it was";
      }
    });
    if (c.hits > 16) {
      console().key(key::pgup).then([&] {
        EXPECT_EQ(text(21, col, col + 17), c.count);
        EXPECT_EQ(text(23, 17, 61), "Press Q to Quit or any other key to view more");
      });
      console().key(key::end);
    }
    console().key(' ').key(key::esc);
    LOC_INFO(rt());
    EXPECT_TRUE(console().exhausted()) << c.hits;
  }
}

TEST_F(Search, NothingFoundSaysSoInTheWindow) {
  catalogue(kTapes);
  search('T', "zzz", [&] {
    EXPECT_EQ(text(12, 32, 47), "No entries found");
    EXPECT_EQ(attr(12, 32), 0x71) << "in the rows' colours";
    EXPECT_EQ(text(21, 5, 74), std::string(70, '\xC4')) << "no count on the border";
    EXPECT_EQ(text(23, 24, 54), "Press any key to Return to Menu");
  });
}

TEST_F(Search, QAtThePromptEndsTheResultsAtOnce) {
  std::vector<Record> records;
  for (int i = 1; i <= 20; ++i) records.push_back(testing::numbered(i));
  catalogue(records);
  console().key('T').key(key::enter).text("title").key(key::enter).key('q');
  console().then([&] {
    // Back at the field menu, with the screen as it was before the search.
    EXPECT_NE(text(11, 49, 66).find("Search Field"), std::string::npos);
    EXPECT_EQ(text(3, 5, 21).find("T i t l e"), std::string::npos);
    EXPECT_EQ(text(23, 0, 79).find("Press"), std::string::npos);
  });
  console().key(key::esc);
  LOC_INFO(rt());
  EXPECT_TRUE(console().exhausted());
}

TEST_F(Search, TheFieldMenuComesBackOnTheFieldUsedLast) {
  catalogue(kTapes);
  console().key('R').key(key::enter).text("x").key(key::enter);
  console().key(' ');  // no hit: back to the menu
  console().then([&] {
    // Row of the sixth item, "Rating", in the bar colour (bright white on black).
    EXPECT_EQ(attr(10 + 3 + 5, 50), 0x0F);
  });
  console().key(key::esc);
  LOC_INFO(rt());
  EXPECT_TRUE(console().exhausted());
}

TEST_F(Search, ABlankTextSearchesNothingAndEscKeepsWhatWasTyped) {
  catalogue(kTapes);
  console().key('T').key(key::enter);
  console().then([&] {
    EXPECT_EQ(text(9, 20, 30), "Search For:");
    EXPECT_EQ(rt().screen.col(), 32);
    EXPECT_EQ(attr(9, 20), 0x34) << "red on cyan";
  });
  console().key(key::enter);                             // blank: the menu again, no results window
  console().key(key::enter).text("godf").key(key::esc);  // Esc ends the entry as Enter
  console().then([&] { EXPECT_EQ(page(), std::vector<std::string>{"123"}); });
  console().key(' ').key(key::esc);
  LOC_INFO(rt());
  EXPECT_TRUE(console().exhausted());
}

TEST(Locfunc, TheShareOfRecordsRoundedOnTheBorder) {
  testing::HeadlessRuntime h;
  set_palette(h.rt);
  std::vector<Record> records(8, Record{{"TITLE", "x"}});
  testing::make_catalogue(h.rt, records);
  struct Case {
    double n;
    const char* shown;
  };
  for (const Case& c : {Case{0, "  0 % done"}, Case{1, " 13 % done"}, Case{3, " 38 % done"},
                        Case{8, "100 % done"}}) {
    EXPECT_TRUE(LOCFUNC(h.rt, c.n));
    EXPECT_EQ(h.text(2, 45, 54), c.shown);
    EXPECT_EQ(h.attr(2, 45), 0x4F);
  }
  EXPECT_EQ(h.rt.screen.standard(), 0x71) << "blue on grey left current";
}

TEST(Locfunc, OneScanShowsTheShareOfEachRecordItIsCalledFor) {
  testing::HeadlessRuntime h;
  set_palette(h.rt);
  std::vector<Record> records(200, Record{{"TITLE", "x"}});
  testing::make_catalogue(h.rt, records);
  LocateProgress progress(h.rt);
  struct Case {
    double n;
    const char* shown;  // n / 200 * 100, rounded half away from zero
  };
  for (const Case& c : {Case{1, "  1 % done"}, Case{2, "  1 % done"}, Case{3, "  2 % done"},
                        Case{4, "  2 % done"}, Case{99, " 50 % done"}, Case{100, " 50 % done"},
                        Case{101, " 51 % done"}, Case{5, "  3 % done"}, Case{198, " 99 % done"},
                        Case{199, "100 % done"}, Case{200, "100 % done"}}) {
    EXPECT_TRUE(progress(c.n));
    EXPECT_EQ(h.text(2, 45, 54), c.shown) << c.n;
  }
}

}  // namespace
}  // namespace reelix
