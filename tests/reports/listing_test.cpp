// The screen listing: the order menu and what each order lists, the year-or-rating
// column, pages of 16 rows and the page keys, Q at a prompt and Esc at the menu (the
// empty catalogue's notice is in empty_catalogue_test.cpp).
#include "reports/listing.h"

#include "operations/operations_fixture.h"
#include "platform/key_codes.h"
#include "reports/result_pages.h"
#include "reports/sort_order.h"
#include "support/page_walks.h"
#include "support/screen_picture.h"

namespace reelix {
namespace {

using testing::OperationsTest;
using testing::Record;
using testing::screen_shows;

// The records stand in none of the orders tested: as stored the ids run 12, 3, 20. By title they
// run 20, 3, 12, by id or year 3, 12, 20 and by type 3, 20, 12. Casablanca and Alien have no
// counter or speed fields, so their rows also show how blanks are laid out.
const std::vector<Record> kTapes = {
    {{"TITLE", "Star Wars"},
     {"TAPE_ID", "12"},
     {"YEAR", "1977"},
     {"TYPE", "Sci-Fi"},
     {"RATING", "PG"},
     {"START_NO", "100"},
     {"END_NO", "221"},
     {"SPEED", "SP"}},
    {{"TITLE", "Casablanca"},
     {"TAPE_ID", "3"},
     {"YEAR", "1942"},
     {"TYPE", "Drama"},
     {"RATING", "PG-13"}},
    {{"TITLE", "Alien"}, {"TAPE_ID", "20"}, {"YEAR", "1979"}, {"TYPE", "Sci-Fi"}, {"RATING", "R"}},
};

class Listing : public OperationsTest {
 protected:
  // Reads one column of the page, rows 5 to 20, from the screen as it stands. Blank cells are
  // dropped, so the size is the number of filled rows only for a column that each entry fills,
  // such as the tape id; a blank in the middle would shift the values after it up.
  std::vector<std::string> column(int first, int last) {
    std::vector<std::string> out;
    for (int row = 5; row <= 20; ++row) {
      const std::string v = trim(text(row, first, last));
      if (!v.empty()) out.push_back(v);
    }
    return out;
  }
};

TEST_F(Listing, EachOrderListsTheWholeCatalogueInIt) {
  struct Case {
    char hot;
    const char* header;
    std::vector<std::string> ids;
    std::vector<std::string> last;
  };
  // The two Sci-Fi tapes tie in type order: Alien (20) is expected before Star Wars (12) although
  // it is stored after it, so the tie goes by title and not by record order. Year order swaps the
  // last column from the rating to the year.
  const Case cases[] = {
      {'T',
       "Tape    T i t l e                      Type      Start  End  Sp Rating",
       {"20", "3", "12"},
       {"R", "PG-13", "PG"}},
      {'I',
       "Tape    T i t l e                      Type      Start  End  Sp Rating",
       {"3", "12", "20"},
       {"PG-13", "PG", "R"}},
      {'P',
       "Tape    T i t l e                      Type      Start  End  Sp Rating",
       {"3", "20", "12"},
       {"PG-13", "R", "PG"}},
      {'Y',
       "Tape    T i t l e                      Type      Start  End  Sp  Year ",
       {"3", "12", "20"},
       {"1942", "1977", "1979"}},
  };
  catalogue(kTapes);
  for (const Case& c : cases) {
    console().key(c.hot).key(key::enter);
    // The checks are queued before LST_INFO is called, because it returns only after its last
    // prompt is answered. They look at the finished page before the space below ends it.
    console().after(2000).then([&] {
      EXPECT_EQ(text(3, 5, 74), c.header) << c.hot;
      EXPECT_EQ(column(5, 10), c.ids) << c.hot;
      EXPECT_EQ(column(70, 74), c.last) << c.hot;
      EXPECT_EQ(text(2, 29, 49), " Listing  100 % done ");
      EXPECT_EQ(text(23, 24, 54), "Press any key to Return to Menu");
    });
    console().key(' ');
    LST_INFO(rt());
    EXPECT_TRUE(console().exhausted()) << c.hot;
    EXPECT_FALSE(rt().work.is_open());
    EXPECT_TRUE(rt().screen.cursor_visible());
  }
}

TEST_F(Listing, TheListingInYearOrder) {
  catalogue(kTapes);
  // Choosing year order gives 4 (see the SORTINDX test), so a 6 still in OPTION afterwards shows
  // that the order menu's choice did not leak into the caller's value.
  rt().pub.OPTION = 6;
  rt().pub.START_NUM = 6;
  console().key('Y').key(key::enter);
  console().after(2000).then([&] {
    EXPECT_TRUE(screen_shows(h.video(), 2, 4, R"(
┌──────────────────────── Listing  100 % done ─────────────────────────┐
│Tape    T i t l e                      Type      Start  End  Sp  Year │
├──────────────────────────────────────────────────────────────────────┤
│3      Casablanca                     Drama                      1942 │
│12     Star Wars                      Sci-Fi     100   221   SP  1977 │
│20     Alien                          Sci-Fi                     1979 │
│                                                                      │
)"));
    EXPECT_EQ(attr(5, 5), 0x71) << "rows blue on grey";
    EXPECT_EQ(attr(3, 5), 0x74) << "the header red on grey";
    EXPECT_NE(text(24, 0, 79).find("List Option"), std::string::npos);
  });
  console().key(' ');
  LST_INFO(rt());
  EXPECT_EQ(rt().pub.OPTION, 6) << "OPTION and START_NUM as the caller had them";
  EXPECT_EQ(rt().pub.START_NUM, 6);
}

TEST_F(Listing, SixteenRowsAPage) {
  // The two sides of the page limit: 16 entries fill one page and go straight to the last prompt,
  // while 17 need a second page holding a single row.
  for (int records : {16, 17}) {
    std::vector<Record> list;
    for (int i = 1; i <= records; ++i) list.push_back(testing::numbered(i));
    catalogue(list);
    console().key(key::enter);  // "Title", where the menu opens
    if (records == 17) {
      console().after(2000).then([&] {
        EXPECT_EQ(column(5, 10).size(), 16U);
        EXPECT_EQ(text(23, 17, 61), "Press Q to Quit or any other key to view more");
        // The share is worked out before each row is shown: 15 of 17 at the 16th.
        EXPECT_EQ(text(2, 39, 48), " 88 % done");
      });
      console().key(key::esc);  // Esc turns the page
    }
    console().after(2000).then([&] {
      EXPECT_EQ(column(5, 10).size(), records == 17 ? 1U : 16U);
      EXPECT_EQ(text(23, 24, 54), "Press any key to Return to Menu");
    });
    console().key(' ');
    LST_INFO(rt());
    EXPECT_TRUE(console().exhausted()) << records;
  }
}

// Pages are cut every 16 entries from the top, whichever way they are reached; the
// share on the border is that of the entries up to the page's last row.
TEST_F(Listing, PageKeysMoveThroughThePages) {
  // Each walk is a number of records and its steps: the key, the first id on the page it leads to,
  // the rows there, whether that is the last page, and the share. Key 0 stands for the page as
  // first shown. Shares are rounded to the nearest: 15 of 32 is 46.9, shown as 47, and 31 of 33 is
  // 93.9, shown as 94. End with 33 records shows record 33 alone, not the last 16.
  const std::vector<testing::PageWalk> walks = {
      {16,
       {{0, "1", 16, true, "100"},
        {key::pgup, "1", 16, true, "100"},  // nowhere to go: nothing happens
        {key::home, "1", 16, true, "100"},
        {key::end, "1", 16, true, "100"},
        {key::pgdn, "1", 16, true, "100"}}},
      {32,
       {{0, "1", 16, false, " 47"},
        {key::end, "17", 16, true, "100"},
        {key::pgdn, "17", 16, true, "100"},
        {key::pgup, "1", 16, false, " 47"},
        {key::pgup, "1", 16, false, " 47"},
        {key::pgdn, "17", 16, true, "100"},
        {key::home, "1", 16, false, " 47"},
        {' ', "17", 16, true, "100"}}},
      {33,
       {{0, "1", 16, false, " 45"},
        {key::end, "33", 1, true, "100"},
        {key::pgup, "17", 16, false, " 94"},
        {key::pgup, "1", 16, false, " 45"},
        {key::home, "1", 16, false, " 45"},
        {key::pgdn, "17", 16, false, " 94"},
        {key::end, "33", 1, true, "100"},
        {key::home, "1", 16, false, " 45"},
        {' ', "17", 16, false, " 94"},
        {key::esc, "33", 1, true, "100"}}},
  };
  // The first function stores the records and opens the listing in title order, the second gives
  // the closing key and runs it. 39 is the column where the share starts on the top border.
  testing::walk_pages(
      h, walks, 39, "records",
      [&](int records) {
        std::vector<Record> list;
        for (int i = 1; i <= records; ++i) list.push_back(testing::numbered(i));
        catalogue(list);
        console().key(key::enter);  // "Title"
      },
      [&] {
        console().key('q');  // on the last page Q is any key
        LST_INFO(rt());
      });
}

// A record marked deleted is no entry: the pages and the share count the entries.
TEST_F(Listing, PagesAreCountedInEntriesNotRecords) {
  std::vector<Record> list;
  for (int i = 1; i <= 18; ++i) list.push_back(testing::numbered(i));
  testing::make_catalogue(rt(), list);
  // With record 5 marked, page one holds 1 to 4 and 6 to 17, and 18 is left for page two. Counting
  // records instead would give 15 of 18, or 83 %, and not the 88 expected.
  rt().work.go_to(5);
  rt().work.mark_deleted();
  rt().work.close();
  console().key(key::enter);
  testing::script_pages(h,
                        {{0, "1", 16, false, " 88"},  // 15 of 17 entries before the 16th row
                         {key::end, "18", 1, true, "100"},
                         {key::pgup, "1", 16, false, " 88"}},
                        39, "17 entries");
  // The walk ends back on page one, so two keys are needed: the first turns to the last page, the
  // second leaves it.
  console().key(' ').key(' ');
  LST_INFO(rt());
  EXPECT_TRUE(console().exhausted());
}

TEST_F(Listing, F1OnTheLastPageTellsOfThePageKeys) {
  record_help();
  std::vector<Record> list;
  for (int i = 1; i <= 17; ++i) list.push_back(testing::numbered(i));
  catalogue(list);
  // F1 is pressed once on each page and must not use up the prompt: End still turns the page after
  // the first help, and the space still ends the listing after the second.
  console().keys({key::enter, key::f1, key::end, key::f1, ' '});
  LST_INFO(rt());
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_EQ(helps[0].topic, "ANYKEY");
  EXPECT_EQ(helps[1].topic, "LASTPAGE");
}

TEST_F(Listing, QAtAPromptEndsTheListingWithoutTheLastPrompt) {
  std::vector<Record> list;
  for (int i = 1; i <= 20; ++i) list.push_back(testing::numbered(i));
  catalogue(list);
  console().key(key::enter).key('Q');
  LST_INFO(rt());
  // With 20 entries a second page was due, yet no key is scripted for it: Q alone has to end the
  // listing. The prompt's row is blank afterwards.
  EXPECT_TRUE(console().exhausted());
  EXPECT_EQ(text(23, 1, 78), std::string(78, ' '));
  EXPECT_FALSE(rt().work.is_open());
}

TEST_F(Listing, EscAtTheOrderMenuListsNothing) {
  catalogue(kTapes);
  console().after(2000).then([&] {
    EXPECT_TRUE(screen_shows(h.video(), 11, 49, R"(
╒══════════════╕
│  Sorted By:  │
)"));
  });
  console().key(key::esc);
  LST_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  // The header row never got its headings, so no page was drawn behind the menu.
  EXPECT_EQ(text(3, 5, 21).find("T i t l e"), std::string::npos);
  EXPECT_FALSE(rt().work.is_open());
}

TEST_F(Listing, SortindxOpensOnTitleAndGivesTheOrderChosen) {
  // A start item of 3 would show at once if the order menu used it: Enter alone would then give 3
  // and not 1.
  rt().pub.START_NUM = 3;
  rt().pub.OPTION = 6;
  // A letter only moves the bar, so Enter must follow it. Esc gives no order at all, which is kept
  // apart from any order's number.
  const std::pair<std::vector<int>, std::optional<int>> cases[] = {{{key::enter}, 1},
                                                                   {{'y', key::enter}, 4},
                                                                   {{key::down, key::enter}, 2},
                                                                   {{key::esc}, std::nullopt}};
  for (const auto& [keys, order] : cases) {
    for (int k : keys) console().key(k);
    EXPECT_EQ(SORTINDX(rt(), Placement::at(12, 49)), order);
    EXPECT_EQ(rt().pub.START_NUM, 3) << "the main menu's start item is not the order menu's";
    EXPECT_EQ(rt().pub.OPTION, 6);
  }
}

}  // namespace
}  // namespace reelix
