#include "entry/labels.h"

#include <filesystem>

#include "entry/field_navigation.h"
#include "entry/pick_lists.h"
#include "entry_fixture.h"
#include "storage/fault.h"
#include "storage/memvar_file.h"
#include "support/memvar_bytes.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::ColourLegend;
using testing::EntryTest;
using testing::labels_file;
using testing::read_file;
using testing::screen_shows;

// Entries black on cyan, their hot letters red on cyan, the inputs cyan on black.
const ColourLegend kLegend = {{'i', 0x30}, {'k', 0x34}, {'I', 0x03}, {'b', 0x0F}};

class Labels : public EntryTest {
 protected:
  std::filesystem::path sys() const { return h.dir / "REELIX.SYS"; }
  // F10 in the types list, which opens on "Other" for the blank type.
  ScriptedConsole& modify() { return console().key(key::f(10)); }
};

TEST_F(Labels, ARenamedLabelIsShownStoredAndChosenAtOnce) {
  const FieldKeys field_keys(rt());  // as the form edit has them while the list is open
  rt().pub.TABBED = 0;
  modify();
  check([this] {
    EXPECT_TRUE(screen_shows(h.video(), 19, 63, " User Def 1 \n User Def 2 ",
                             "iIIIIIIIIIIi\niIIIIIIIIIIi", kLegend));
    EXPECT_TRUE(rt().screen.cursor_visible());
    EXPECT_EQ(rt().screen.row(), 19);
    EXPECT_EQ(rt().screen.col(), 64);
  });
  // Shift+Tab acts as Enter here and leaves the direction back.
  console().key(key::ctrl('Y')).text("anime").key(key::shift_tab).key(key::enter);
  check([this] {
    EXPECT_TRUE(screen_shows(h.video(), 19, 63, "   Anime    \n User Def 2 ",
                             "iiikiiiiiiii\nikiiiiiiiiii", kLegend));
    EXPECT_FALSE(rt().screen.cursor_visible());
    EXPECT_EQ(attr(21, 63), 0x0F) << "the bar stays on Other";
  });
  console().keys({key::up, key::up, key::enter});
  GETTYPE(rt());
  EXPECT_EQ(rt().pub.USR_DEF1, "Anime     ");
  EXPECT_EQ(read_file(sys()), labels_file("Anime     ", "User Def 2"));
  EXPECT_EQ(field("TYPE"), padded("TYPE", "Anime"));
  EXPECT_EQ(rt().pub.TABBED, -1);
}

TEST_F(Labels, NamesAreLeftAlignedAndTheFileIsWrittenEveryTime) {
  modify().key(key::enter).key(key::enter);  // no change: written all the same
  check([this] {
    EXPECT_EQ(read_file(sys()), labels_file("User Def 1", "User Def 2"));
    std::filesystem::remove(sys());
  });
  modify().key(key::ctrl('Y')).text("  zed").key(key::enter).key(key::enter);
  enters(2);  // "Other" chosen, and its typed name left as it is
  GETTYPE(rt());
  EXPECT_EQ(read_file(sys()), labels_file("zed       ", "User Def 2"));
}

TEST_F(Labels, ABlankNameIsRefused) {
  modify().key(key::ctrl('Y')).key(key::enter);
  check([this] { EXPECT_EQ(rt().screen.row(), 19) << "still in the first name"; });
  console().text("q").key(key::enter).key(key::enter);
  enters(2);  // "Other" chosen, and its typed name left as it is
  GETTYPE(rt());
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(rt().pub.USR_DEF1, "Q         ");
}

TEST_F(Labels, AFailedSaveIsAFaultAndKeepsTheOldFile) {
  write_user_labels(sys(), "User Def 1", "User Def 2");
  h.faults.fail_rename_at = h.faults.renames + 1;
  rt().pub.USR_DEF1 = "Old name  ";
  console().key(key::enter).key(key::enter);
  EXPECT_THROW(MODTYPE(rt(), 19, 63, rt().pub.colours.BLACK, rt().pub.colours.CYAN,
                       rt().pub.colours.RED, 12, false),
               RuntimeFault);
  EXPECT_EQ(read_file(sys()), labels_file("User Def 1", "User Def 2"));
}

}  // namespace
}  // namespace reelix
