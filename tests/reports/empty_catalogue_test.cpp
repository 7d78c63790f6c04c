// The main menu's choices that need an entry, on a catalogue that holds none: each one
// shows the notice in its own word, waits for a key and leaves nothing open, stored or
// printed.
#include "operations/delete_entry.h"
#include "operations/edit_entry.h"
#include "operations/operations_fixture.h"
#include "operations/view_entry.h"
#include "reports/listing.h"
#include "reports/printed_listing.h"
#include "reports/search.h"

namespace reelix {
namespace {

class EmptyCatalogue : public testing::OperationsTest {};

TEST_F(EmptyCatalogue, EachChoiceShowsTheNoticeAndEndsAtAKey) {
  catalogue({});
  struct Case {
    void (*choice)(Runtime&);
    const char* word;
  };
  const Case cases[] = {{DSP_INFO, "View"},   {EDT_INFO, "Edit"}, {DEL_INFO, "Delete"},
                        {LOC_INFO, "Search"}, {LST_INFO, "List"}, {PRT_INFO, "Print"}};
  for (const Case& c : cases) {
    // The notice's window spans columns 21 to 58 of rows 8 to 10.
    look([&] { EXPECT_EQ(trim(text(9, 22, 57)), std::string("0 Entries Exist to ") + c.word); });
    console().key(' ');
    c.choice(rt());
    EXPECT_TRUE(console().exhausted()) << c.word;
    EXPECT_FALSE(rt().work.is_open()) << c.word;
  }
  EXPECT_EQ(titles(), std::vector<std::string>{});
  EXPECT_TRUE(h.rig.printer().jobs().empty());
}

}  // namespace
}  // namespace reelix
