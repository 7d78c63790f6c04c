// The summary of a catalogue whose counts are known: every line written out from the
// entries below, an entry marked deleted left out, and the loans out.
#include "exchange/collection_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/loans.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

// Tie order is checked too: ratings PG and R both count 2, and the decades with one entry come as
// (none), 1990s, 2000s. That is the order of their names, not of the entries, where the blank year
// comes last.
TEST(CollectionSummary, CountsEveryLiveEntryMostFirst) {
  testing::HeadlessRuntime h;
  // 6 live entries on tapes 1, 2, 5;
  // minutes 100 + 95 + 200 + 30 + 0 + 45 = 470.
  const std::vector<testing::Record> entries = {
      {{"TITLE", "A"},
       {"TAPE_ID", "1"},
       {"TYPE", "Drama"},
       {"YEAR", "1984"},
       {"RATING", "PG"},
       {"SPEED", "SP"},
       {"MINUTES", "100"}},
      {{"TITLE", "B"},
       {"TAPE_ID", "1"},
       {"TYPE", "Comedy"},
       {"YEAR", "1989"},
       {"RATING", "R"},
       {"SPEED", "EP"},
       {"MINUTES", "95"}},
      {{"TITLE", "C"},
       {"TAPE_ID", "2"},
       {"TYPE", "Drama"},
       {"YEAR", "1991"},
       {"RATING", "PG"},
       {"SPEED", "SP"},
       {"MINUTES", "200"}},
      {{"TITLE", "D"},
       {"TAPE_ID", "5"},
       {"TYPE", "Drama"},
       {"YEAR", "2001"},
       {"RATING", "R"},
       {"SPEED", "SP"},
       {"MINUTES", "30"}},
      {{"TITLE", "E"},
       {"TAPE_ID", "5"},
       {"TYPE", "Comedy"},
       {"YEAR", ""},
       {"RATING", ""},
       {"SPEED", "EP"},
       {"MINUTES", ""}},
      {{"TITLE", "F"},
       {"TAPE_ID", ""},
       {"TYPE", "Western"},
       {"YEAR", "1985"},
       {"RATING", "G"},
       {"SPEED", "LP"},
       {"MINUTES", "45"}},
      {{"TITLE", "Gone"},
       {"TAPE_ID", "9"},
       {"TYPE", "Horror"},
       {"YEAR", "1950"},
       {"RATING", "X"},
       {"SPEED", "LD"},
       {"MINUTES", "999"}},
  };
  testing::make_catalogue(h.rt, entries);
  // The seventh entry is "Gone". Its tape, type, decade, rating, speed and 999 minutes occur in no
  // other entry, so counting it by mistake would change every group below.
  h.rt.work.go_to(7);
  h.rt.work.mark_deleted();
  h.rt.work.close();
  h.clock().set_today(Date{2026, 12, 1});
  // A refused loan stops the test here, since the last two summary lines depend on both loans.
  ASSERT_EQ(lend_tape(h.rt, {.tape = "5", .borrower = "Ann"}).refused, LoanRefusal::none);
  h.clock().set_today(Date{2026, 12, 10});
  ASSERT_EQ(lend_tape(h.rt, {.tape = "2", .borrower = "Bob"}).refused, LoanRefusal::none);
  // The day of the summary fixes the age of the loan: 12/01 to 12/20 is 19 days. Tape 2, lent on
  // 12/10, is out only 10 days and so is not the oldest.
  h.clock().set_today(Date{2026, 12, 20});

  // Entry F has no tape number and adds no tape, while A and B share tape 1 and D and E share tape
  // 5, which leaves 3. E's blank minutes add nothing to the 470, and 470 is 7 x 60 + 50.
  EXPECT_EQ(collection_summary(h.rt),
            "entries: 6\n"
            "tapes: 3\n"
            "running time: 470 minutes (7 h 50 min)\n"
            "type Drama: 3\n"
            "type Comedy: 2\n"
            "type Western: 1\n"
            "decade 1980s: 3\n"
            "decade (none): 1\n"
            "decade 1990s: 1\n"
            "decade 2000s: 1\n"
            "rating PG: 2\n"
            "rating R: 2\n"
            "rating (none): 1\n"
            "rating G: 1\n"
            "speed SP: 3\n"
            "speed EP: 2\n"
            "speed LP: 1\n"
            "tapes on loan: 2\n"
            "oldest loan: tape 5 to Ann since 12/01/26 (19 days)\n");
}

}  // namespace
}  // namespace reelix
