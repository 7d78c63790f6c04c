// The line that says who has an entry's tape: View, Edit and Delete of each of the
// three entries on a tape that is out show "On loan to NAME since MM/DD/YY" centred on
// row 20 in white on blue, and every other cell as they show it when the tape is in;
// an entry on a tape not out shows its screens unchanged.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "operations/delete_entry.h"
#include "operations/edit_entry.h"
#include "operations/view_entry.h"
#include "operations_fixture.h"
#include "services/loans.h"
#include "storage/fault.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::OperationsTest;
using testing::Record;
using testing::screen_shows;

const std::vector<Record> kShelf = {
    Record{{"TITLE", "Alien"}, {"TAPE_ID", "12"}, {"YEAR", "1979"}},
    Record{{"TITLE", "Brazil"}, {"TAPE_ID", "12"}, {"YEAR", "1985"}},
    Record{{"TITLE", "Casablanca"}, {"TAPE_ID", "3"}, {"YEAR", "1942"}},
    Record{{"TITLE", "Zardoz"}, {"TAPE_ID", " 12"}, {"YEAR", "1974"}},
};

struct Screen {
  const char* name;
  std::function<void(Runtime&)> run;
  bool form_edit;  // the fields are read: keys go through the whole form
};

class LoanLine : public OperationsTest {
 protected:
  // The screen each operation shows for `title` once it waits for the user, each on
  // the catalogue made anew (the form edit stores what its lists open on).
  CellImage shown(const Screen& s, const std::string& title) {
    catalogue(kShelf);
    CellImage cells{};
    console().text(title).key(key::enter);
    look([&] { cells = h.video().cells(); });
    if (s.form_edit) {
      form();
      answer().key(key::enter);  // " Yes ": all correct
    } else if (std::string(s.name) == "Delete") {
      answer().key(key::esc);
    } else {
      console().key('x');
    }
    s.run(rt());
    EXPECT_TRUE(console().exhausted()) << s.name << " " << title;
    return cells;
  }
};

TEST_F(LoanLine, ShowsOnRowTwentyForEveryEntryOfATapeOut) {
  const Screen screens[] = {
      {"View", DSP_INFO, false}, {"Edit", EDT_INFO, true}, {"Delete", DEL_INFO, false}};
  const std::vector<std::string> titles = {"Alien", "Brazil", "Zardoz", "Casablanca"};
  std::map<std::string, CellImage> in;
  for (const Screen& s : screens)
    for (const std::string& t : titles) in[std::string(s.name) + t] = shown(s, t);

  h.clock().set_today(Date{2027, 1, 3});
  catalogue(kShelf);
  ASSERT_EQ(lend_tape(rt(), {.tape = "12", .borrower = "Ann Example"}).refused, LoanRefusal::none);
  h.clock().set_today(Date{2027, 1, 5});

  for (const Screen& s : screens)
    for (const std::string& t : titles) {
      SCOPED_TRACE(std::string(s.name) + " of " + t);
      const CellImage out = shown(s, t);
      const CellImage& before = in[std::string(s.name) + t];
      if (t == "Casablanca") {
        EXPECT_TRUE(out == before) << "tape 3 is not out: nothing changes";
        continue;
      }
      // 37 characters from column (80 - 37) / 2.
      VideoBuffer seen;
      seen.set_cells(out);
      EXPECT_TRUE(screen_shows(seen, 20, 21, "On loan to Ann Example since 01/03/27",
                               std::string(37, 'n'), {{'n', 0x1F}}));
      for (int cell = 0; cell < kRows * kCols; ++cell) {
        const int row = cell / kCols;
        const int col = cell % kCols;
        if (row == 20 && col >= 21 && col < 58) continue;
        EXPECT_EQ(out[cell], before[cell]) << "row " << row << ", column " << col;
      }
    }
}

// The screens read LOANS.DAT as they show an entry: a damaged one is a fault naming
// it, for the error box, and the catalogue stays as it was.
TEST_F(LoanLine, ADamagedLoansTableIsAFaultNamingIt) {
  catalogue(kShelf);
  testing::write_file(h.dir / "LOANS.DAT", std::string(40, 'x'));
  const std::string movie = testing::read_file(h.dir / "MOVIE.DAT");
  console().text("alien").key(key::enter);
  try {
    DSP_INFO(rt());
    ADD_FAILURE() << "the entry was shown";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind, FaultKind::database);
    EXPECT_EQ(f.file, "C:LOANS.DAT");
  }
  rt().work.close();
  EXPECT_EQ(testing::read_file(h.dir / "MOVIE.DAT"), movie);
}

}  // namespace
}  // namespace reelix
