// The record cursor against the work area's own order: the same records in the same
// order from either end in every index, the same seek, edges that hold, and the work
// area's record pointer left where it stood.
#include "storage/work/record_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/catalogue_fixture.h"
#include "storage/fault.h"
#include "storage/text.h"
#include "storage/work/work_area.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::open_catalogue;
using testing::TempDir;

struct Movie {
  const char* title;
  const char* type;
  const char* year;
  const char* tape;
};

// Equal titles, equal years and a record marked deleted, so every order has ties to
// break by record number and one record to pass over.
const std::vector<Movie> kMovies = {
    {"Zorro", "Western", "1975", "40"},   {"alien", "Horror", "1979", "3"},
    {"Batman", "Action", "1989", "A7"},   {"Alien", "Horror", "1986", "3"},
    {"Gone", "Drama", "1939", "9"},       {"Bambi", "Cartoon", "1942", "5"},
    {"Casablanca", "Drama", "1942", "1"},
};
// Record numbers count from 1, so record 5 is kMovies[4].
constexpr std::uint32_t kDeleted = 5;  // "Gone"

class RecordCursorTest : public ::testing::Test {
 protected:
  // The table is filled with no index open, then closed and reopened through open_catalogue, which
  // leaves the work area with the four indexes the tests walk.
  RecordCursorTest() : wa_([] { return Date{2027, 1, 5}; }) {
    const auto dat = dir_ / "MOVIE.DAT";
    WorkArea::create_table(dat, catalogue_fields(), Date{2026, 1, 1});
    wa_.open_table(dat);
    for (const Movie& m : kMovies) {
      wa_.append_blank();
      wa_.store_field("TITLE", m.title);
      wa_.store_field("TYPE", m.type);
      wa_.store_field("YEAR", m.year);
      wa_.store_field("TAPE_ID", m.tape);
    }
    // The mark is set before the indexes exist, so "Gone" gets no entry in them; the tests count
    // on six entries for seven records.
    wa_.go_to(kDeleted);
    wa_.mark_deleted();
    wa_.close();
    open_catalogue(wa_, dir_.path());
  }

  // The record numbers of order `order` as the work area's own skips give them.
  std::vector<std::uint32_t> work_area_order(std::size_t order) {
    // Callers inherit two side effects: `order` stays in control, and the pointer is left past the
    // last record.
    wa_.set_order(order);
    std::vector<std::uint32_t> out;
    for (wa_.go_top(); !wa_.eof(); wa_.skip(1)) out.push_back(wa_.recno());
    return out;
  }

  // Declared before wa_ and so destroyed after it: the work area goes first, while its directory
  // still exists.
  TempDir dir_;
  WorkArea wa_;
};

TEST_F(RecordCursorTest, WalksEveryOrderAsTheWorkAreaDoesWithoutMovingIt) {
  for (std::size_t order = 1; order <= 4; ++order) {
    SCOPED_TRACE(order);
    const std::vector<std::uint32_t> want = work_area_order(order);
    ASSERT_EQ(want.size(), kMovies.size() - 1);
    wa_.set_order(order);
    // Parks the work area on the third entry, want[2], away from both ends, so that a cursor
    // moving the shared pointer would show.
    wa_.go_top();
    wa_.skip(2);
    RecordCursor c(wa_);
    std::vector<std::uint32_t> forward;
    std::vector<std::string> titles;
    for (bool on = c.first(); on; on = c.next()) {
      forward.push_back(c.recno());
      titles.push_back(c.read_field("title"));
    }
    EXPECT_EQ(forward, want);
    std::vector<std::uint32_t> backward;
    for (bool on = c.last(); on; on = c.prev()) backward.push_back(c.recno());
    EXPECT_EQ(backward, std::vector<std::uint32_t>(want.rbegin(), want.rend()));
    // The trim drops the blanks that fill the field, and the - 1 turns a record number into an
    // index: record 2 is kMovies[1], "alien".
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(trim(titles[i]), kMovies[want[i] - 1].title) << "the entry's own record is read";
    EXPECT_EQ(wa_.recno(), want[2]) << "the work area's pointer stays";
    // The record number alone could be right with the index position lost; a step to want[3]
    // proves both.
    wa_.skip(1);
    EXPECT_EQ(wa_.recno(), want[3]) << "and so does its place in the index";
  }
}

TEST_F(RecordCursorTest, EdgesHoldAndSkipStopsAtThem) {
  const std::vector<std::uint32_t> title = work_area_order(1);  // 2 4 6 3 7 1
  RecordCursor c(wa_);
  EXPECT_FALSE(c.on_entry());
  EXPECT_THROW((void)c.recno(), RuntimeFault);
  EXPECT_FALSE(c.next()) << "a cursor on no entry stays on none";
  ASSERT_TRUE(c.first());
  EXPECT_FALSE(c.prev());
  EXPECT_EQ(c.recno(), title.front()) << "a step past the first stays on it";
  // skip returns the steps really made, without a sign. From title[0], 4 reaches title[4]; of the
  // next 5 only 1 is left; -2 gives 2 and title[3]; -9 gives 3, back at the first.
  EXPECT_EQ(c.skip(4), 4);
  EXPECT_EQ(c.recno(), title[4]);
  EXPECT_EQ(c.skip(5), 1) << "up to the last, no further";
  EXPECT_EQ(c.recno(), title.back());
  EXPECT_FALSE(c.next());
  EXPECT_EQ(c.skip(-2), 2);
  EXPECT_EQ(c.recno(), title[3]);
  EXPECT_EQ(c.skip(-9), 3);
  EXPECT_EQ(c.recno(), title.front());
  RecordCursor copy = c;
  copy.next();
  EXPECT_FALSE(copy == c) << "a copy moves on its own";
  EXPECT_EQ(c.recno(), title.front());
}

TEST_F(RecordCursorTest, SeeksAsTheWorkAreaDoes) {
  struct Case {
    std::size_t order;
    std::string key;
    bool soft;
  };
  // "BAR" falls between BAMBI and BATMAN: a plain seek misses, a soft one stops on Batman, record
  // 3. "GONE" names the deleted record. "HORRORALIEN" lacks the blanks that pad the type within
  // the key. "1950" soft goes on to 1975, record 1.
  const Case cases[] = {
      {1, "ALIEN", false},       {1, "al", false},   {1, "BAR", false},        {1, "BAR", true},
      {1, "ZZZ", true},          {1, "GONE", false}, {1, "CASABLANCA", false}, {3, "DRAMA", false},
      {3, "HORRORALIEN", false}, {4, "1942", false}, {4, "1950", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + (c.soft ? " soft" : ""));
    wa_.set_order(c.order);
    wa_.go_top();
    const std::uint32_t before = wa_.recno();
    RecordCursor cursor(wa_);
    // The cursor seeks first, while the work area is still at the top; once wa_ has sought, an
    // unchanged pointer could no longer be checked.
    const bool found = cursor.seek(c.key, c.soft);
    EXPECT_EQ(wa_.recno(), before);
    EXPECT_EQ(found, wa_.seek(c.key, c.soft));
    // After a miss the cursor is on no entry exactly when the work area is at its end.
    EXPECT_EQ(cursor.on_entry(), !wa_.eof());
    if (cursor.on_entry()) {
      EXPECT_EQ(cursor.recno(), wa_.recno());
    }
  }
}

TEST_F(RecordCursorTest, NeedsAnOpenIndexAndAnEmptyOneHasNoEntry) {
  // Order 0 is plain record order, which has no index for a cursor to walk.
  wa_.set_order(0);
  EXPECT_THROW(RecordCursor{wa_}, RuntimeFault);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_THROW((RecordCursor{wa_, 5}), RuntimeFault);
  wa_.close();
  const auto dat = dir_ / "EMPTY.DAT";
  WorkArea::create_table(dat, catalogue_fields(), Date{2026, 1, 1});
  wa_.open_table(dat);
  // A newly built index takes control, so the cursor needs no set_order before it.
  wa_.build_index("uppe(title)", dir_ / "EMPTY.D1X");
  RecordCursor c(wa_);
  EXPECT_FALSE(c.first());
  EXPECT_FALSE(c.last());
  EXPECT_FALSE(c.seek("", true));
  EXPECT_FALSE(c.on_entry());
}

}  // namespace
}  // namespace reelix
