#include "entry/record_form.h"

#include "entry_fixture.h"
#include "support/screen_picture.h"

namespace reelix {
namespace {

using testing::EntryTest;
using testing::screen_shows;

class RecordForm : public EntryTest {};

// Every field in screen order, ended by Enter; the pick lists take a hot letter first.
TEST_F(RecordForm, EnterThroughEveryFieldStoresWhatThePicturesMake) {
  console().text("Alien").key(key::enter);
  // The title is in the record, and the title index has it, once its read has ended.
  check([this] {
    EXPECT_EQ(field("TITLE"), "Alien" + std::string(25, ' '));
    EXPECT_TRUE(rt().work.seek("ALIEN"));
  });
  console().text("20th Century Fox").key(key::enter);
  console().text("19x79").key(key::enter);  // "9": the letter is refused
  console().text("h").key(key::enter);      // Types: H highlights "Horror"
  console().text("Tom Skerritt").key(key::enter);
  console().text("Sigourney Weaver").key(key::enter);
  console().text("12").key(key::enter);
  console().text("e").key(key::enter);  // Speeds: "EP (Extended)"
  console().text("r").key(key::enter);  // Ratings: "R"
  console().text("1-20").key(key::enter);
  console().text("2150").key(key::enter);
  console().text("117").key(key::enter);
  console().text("Director's cut").key(key::enter);
  console().key(key::enter);
  console().text("last line").key(key::enter);
  GET_INFO(rt());

  const std::vector<std::pair<std::string, std::string>> want = {{"TITLE", "Alien"},
                                                                 {"PUBLISHER", "20th Century Fox"},
                                                                 {"ACTOR", "Tom Skerritt"},
                                                                 {"ACTRESS", "Sigourney Weaver"},
                                                                 {"YEAR", "1979"},
                                                                 {"TYPE", "Horror"},
                                                                 {"TAPE_ID", "12"},
                                                                 {"SPEED", "EP"},
                                                                 {"RATING", "R"},
                                                                 {"START_NO", "120"},
                                                                 {"END_NO", "2150"},
                                                                 {"MINUTES", "117"},
                                                                 {"REMARK1", "Director's cut"},
                                                                 {"REMARK2", ""},
                                                                 {"REMARK3", "last line"}};
  for (const auto& [name, value] : want) EXPECT_EQ(field(name), padded(name, value)) << name;
  EXPECT_TRUE(console().exhausted());
  // Afterwards F3 types the title, the field keys are free and the direction is forward.
  EXPECT_EQ(rt().keyboard.function_key_text(3), "Alien");
  for (int code :
       {key::tab, key::shift_tab, key::ctrl_enter, key::up, key::down, key::pgup, key::pgdn})
    EXPECT_EQ(rt().keyboard.hot_key(code), nullptr) << code;
  EXPECT_EQ(rt().pub.TABBED, 1);
}

// Enter, Tab, Shift+Tab and Ctrl+Enter on a blank title each beep and stay; a
// backward key leaves its direction pending, so the title is read once more.
struct BlankTitleKey {
  int key;
  bool back;
};

class BlankTitle : public EntryTest, public ::testing::WithParamInterface<BlankTitleKey> {};

TEST_P(BlankTitle, IsRefusedAndABackwardKeyStaysPending) {
  console().text("   ").key(GetParam().key);
  expect_cursor_at(7, 24);  // still in the title, after the three blanks
  console().key(key::home).text("Up").key(key::enter);
  if (GetParam().back) {
    expect_cursor_at(7, 21);  // back from field 1 is field 1
    console().key(key::enter);
  }
  expect_cursor_at(8, 21);  // the publisher
  console().key(key::shift_tab);
  expect_cursor_at(7, 21);
  console().key(key::shift_tab);  // and no further back than the title
  expect_cursor_at(7, 21);
  console().key(key::ctrl('Y'));
  enters(1);  // blank again: refused
  console().text("Z");
  enters(16);  // fields 1 to 15, with "Other" typed after the types list
  GET_INFO(rt());
  EXPECT_EQ(warnings(), 2);
  EXPECT_EQ(field("TITLE"), padded("TITLE", "Z"));
  EXPECT_TRUE(console().exhausted());
}

INSTANTIATE_TEST_SUITE_P(Keys, BlankTitle,
                         ::testing::Values(BlankTitleKey{key::enter, false},
                                           BlankTitleKey{key::tab, false},
                                           BlankTitleKey{key::shift_tab, true},
                                           BlankTitleKey{key::ctrl_enter, true}));

// The four cursor keys do nothing in the typed fields before the remarks; in a remark
// line, and in the fields before it reached backwards from there, PgDn ends the read
// and the form goes on to the next field.
TEST_F(RecordForm, CursorKeysAreHeldUntilTheRemarks) {
  console().text("T").key(key::enter);
  console().text("ab").keys({key::pgdn, key::pgup, key::up, key::down}).text("c");
  expect_cursor_at(8, 24);
  enters(12);  // fields 2 to 12, with "Other" typed after the types list
  console().text("one").key(key::pgdn);
  expect_cursor_at(17, 21);  // REMARK2
  console().key(key::up);    // a read of one input: Up does nothing
  expect_cursor_at(17, 21);
  // Back to the minutes from the remarks, the keys are still free: PgDn goes on.
  console().key(key::shift_tab).key(key::shift_tab);
  expect_cursor_at(14, 67);
  console().key(key::pgdn);
  expect_cursor_at(16, 21);
  enters(3);
  GET_INFO(rt());
  EXPECT_EQ(trimmed("PUBLISHER"), "abc");
  EXPECT_EQ(trimmed("REMARK1"), "one");
  EXPECT_TRUE(console().exhausted());
}

// Shift+Tab from the actor goes back to the types list, which opens on the stored
// type; Esc in a typed field does nothing.
TEST_F(RecordForm, BackOverAPickListOpensItAgainOnTheStoredType) {
  console().text("T").key(key::esc).key(key::enter);
  enters(2);
  console().text("d").key(key::enter);  // Types: Drama
  console().key(key::shift_tab);        // from the actor: the types list again
  check([this] {
    EXPECT_EQ(text(9, 63, 74), "   Drama    ");
    EXPECT_EQ(attr(9, 63), 0x0F) << "the bar is on Drama, entry 5";
  });
  console().key(key::up).key(key::enter);  // Classic
  enters(11);
  GET_INFO(rt());
  EXPECT_EQ(trimmed("TITLE"), "T");
  EXPECT_EQ(trimmed("TYPE"), "Classic");
  EXPECT_TRUE(console().exhausted());
}

class DrawnForm : public EntryTest {
 protected:
  DrawnForm()
      : EntryTest({{"TITLE", "Alien"},
                   {"PUBLISHER", "Fox"},
                   {"YEAR", "1979"},
                   {"TYPE", "horror"},
                   {"ACTOR", "Tom Skerritt"},
                   {"ACTRESS", "Sigourney Weaver"},
                   {"TAPE_ID", "12"},
                   {"SPEED", "ep"},
                   {"RATING", "r"},
                   {"START_NO", "120"},
                   {"END_NO", "2150"},
                   {"MINUTES", "117"},
                   {"REMARK1", "Director's cut"},
                   {"REMARK3", "x"}}) {}
};

// The box and labels red on grey, the caption white on red, the fields blue on grey;
// "!" pictures show the type, speed and rating with capitals.
TEST_F(DrawnForm, ShowsTheRecordAndLeavesNothingPending) {
  GGETS(rt());
  EXPECT_TRUE(screen_shows(h.video(), 5, 7, R"(
┌─────────────────  Video Cassette Information  ─────────────────┐
│                                                                │
│      Title: Alien                           Year: 1979         │
│  Publisher: Fox                             Type: Horror       │
│                                                                │
│   Actor(s): Tom Skerritt                                       │
│ Actress(s): Sigourney Weaver                                   │
│                                                                │
│  Tape  ID: 12             Tape speed: EP         Rating: R     │
│  Counter Start: 120      Counter End: 2150       Minutes: 117  │
│                                                                │
│    Remarks: Director's cut                                     │
│           :                                                    │
│           : x                                                  │
└────────────────────────────────────────────────────────────────┘
)",
                           R"(
rrrrrrrrrrrrrrrrrrccccccccccccccccccccccccccccccrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffrrrrrrrrffffrrrrrrrrrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffrrrrrrrrffffffffffrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffffffffffffffffffffffrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffffffffffffffffffffffrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrffffffrrrrrrrrrrrrrrrrrrrrrffrrrrrrrrrrrrrrrrrfffffrr
rrrrrrrrrrrrrrrrrrfffffrrrrrrrrrrrrrrrrrfffffrrrrrrrrrrrrrrrffffrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffffffffffffffffffffffrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffffffffffffffffffffffrr
rrrrrrrrrrrrrrffffffffffffffffffffffffffffffffffffffffffffffffffrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
)",
                           {{'r', 0x74}, {'c', 0x4F}, {'f', 0x71}}));
  EXPECT_TRUE(rt().forms.empty());
  EXPECT_EQ(rt().screen.colour(), (Colour{code::B, code::W}));
  EXPECT_EQ(field("TYPE"), padded("TYPE", "horror")) << "drawing changes nothing";
}

}  // namespace
}  // namespace reelix
