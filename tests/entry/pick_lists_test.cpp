#include "entry/pick_lists.h"

#include <functional>
#include <optional>

#include "entry/record_form.h"
#include "entry_fixture.h"
#include "support/screen_picture.h"
#include "support/type_list_picture.h"

namespace reelix {
namespace {

using testing::ColourLegend;
using testing::EntryTest;
using testing::Record;
using testing::screen_shows;

// Colours of a list over the form: frame and entries black on cyan, heading white on
// blue, hot letters red on cyan, the bar bright white on black; "F10 Modify" red on
// cyan; the form red on grey, its fields blue on grey, the marker blinking blue on grey;
// the window's shadow dark grey on black.
const ColourLegend kLegend = {{'w', 0x30}, {'i', 0x30}, {'h', 0x1F}, {'k', 0x34}, {'b', 0x0F},
                              {'m', 0x34}, {'r', 0x74}, {'f', 0x71}, {'M', 0xF1}, {'s', 0x08}};

using List = void (*)(Runtime&);

struct Preselect {
  const char* name;
  List list;
  Record stored;
  int entry;          // highlighted when the list opens
  int bar_col;        // the list's first text column
  std::string field;  // what Enter leaves in it
  std::string value;
  int enters;  // "Other" goes on to a typed read
  std::optional<std::string> usr_def1;
};

class Preselection : public EntryTest, public ::testing::WithParamInterface<Preselect> {
 protected:
  Preselection() : EntryTest(GetParam().stored) {}
};

TEST_P(Preselection, OpensOnTheStoredValueAndEnterKeepsIt) {
  const Preselect& c = GetParam();
  if (c.usr_def1) rt().pub.USR_DEF1 = *c.usr_def1;
  const int row = 4 + c.entry;  // entries from row 5
  check([this, row, &c] {
    EXPECT_EQ(attr(row, c.bar_col), 0x0F) << "bar on entry " << c.entry;
    EXPECT_NE(attr(row == 5 ? 6 : 5, c.bar_col), 0x0F);
  });
  enters(c.enters);
  c.list(rt());
  EXPECT_EQ(field(c.field), padded(c.field, c.value));
  EXPECT_TRUE(console().exhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Preselection,
    ::testing::Values(
        Preselect{"Comedy", GETTYPE, {{"TYPE", "Comedy"}}, 3, 63, "TYPE", "Comedy", 1, {}},
        Preselect{"TypedOther", GETTYPE, {{"TYPE", "Anime"}}, 17, 63, "TYPE", "Anime", 2, {}},
        Preselect{"PrefixIsNoMatch", GETTYPE, {{"TYPE", "Com"}}, 17, 63, "TYPE", "Com", 2, {}},
        Preselect{"BlankType", GETTYPE, {}, 17, 63, "TYPE", "Other", 2, {}},
        Preselect{
            "UserLabel", GETTYPE, {{"TYPE", "User Def 2"}}, 16, 63, "TYPE", "User Def 2", 1, {}},
        Preselect{"LastEqualWins",
                  GETTYPE,
                  {{"TYPE", "Drama"}},
                  15,
                  63,
                  "TYPE",
                  "Drama",
                  1,
                  "Drama     "},
        Preselect{"BlankSpeed", GETSPEED, {}, 1, 58, "SPEED", "SP", 1, {}},
        Preselect{"ExtLong", GETSPEED, {{"SPEED", "EL"}}, 4, 58, "SPEED", "EL", 1, {}},
        Preselect{"UnknownSpeed", GETSPEED, {{"SPEED", "XX"}}, 1, 58, "SPEED", "SP", 1, {}},
        Preselect{"BlankRating", GETRATE, {}, 1, 64, "RATING", "N/R", 1, {}},
        Preselect{"PG13", GETRATE, {{"RATING", "PG-13"}}, 4, 64, "RATING", "PG-13", 1, {}},
        Preselect{"PG", GETRATE, {{"RATING", "PG"}}, 3, 64, "RATING", "PG", 1, {}}),
    [](const auto& p) { return std::string(p.param.name); });

struct Choice {
  const char* name;
  List list;
  std::vector<int> keys;
  std::string field;
  std::string value;
};

class Choosing : public EntryTest, public ::testing::WithParamInterface<Choice> {};

// A hot key only moves the bar (in either case); Enter chooses and stores the code.
TEST_P(Choosing, StoresTheChosenEntrysCode) {
  for (int k : GetParam().keys) console().key(k);
  enters(1);
  GetParam().list(rt());
  EXPECT_EQ(field(GetParam().field), padded(GetParam().field, GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Choosing,
    ::testing::Values(Choice{"Three", GETRATE, {'3'}, "RATING", "PG-13"},
                      Choice{"Seven", GETRATE, {'7'}, "RATING", "NC-17"},
                      Choice{"LowerX", GETRATE, {'x'}, "RATING", "X"},
                      Choice{"ElpIsEL", GETSPEED, {'p'}, "SPEED", "EL"},
                      Choice{"LaserdiskIsLD", GETSPEED, {'D'}, "SPEED", "LD"},
                      Choice{"AdultByT", GETTYPE, {'t'}, "TYPE", "Adult"},
                      Choice{"SelfHelp", GETTYPE, {'e'}, "TYPE", "Self-help"},
                      // Both user labels start with U: the key goes to the first.
                      Choice{"SharedKey", GETTYPE, {'u'}, "TYPE", "User Def 1"},
                      Choice{"EscIsTheLastEntry", GETSPEED, {key::esc}, "SPEED", "LD"},
                      Choice{"UpWraps", GETRATE, {key::up}, "RATING", "X"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Leave {
  const char* name;
  int key;
  int tabbed;
};

class Leaving : public EntryTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(Leaving, SetsTheDirectionForTheFieldKeysOnly) {
  rt().pub.TABBED = 0;
  console().key(key::down).key(GetParam().key);
  GETSPEED(rt());
  EXPECT_EQ(trimmed("SPEED"), "LP") << "every way out chooses";
  EXPECT_EQ(rt().pub.TABBED, GetParam().tabbed);
}

INSTANTIATE_TEST_SUITE_P(Keys, Leaving,
                         ::testing::Values(Leave{"Tab", key::tab, 1},
                                           Leave{"ShiftTab", key::shift_tab, -1},
                                           Leave{"CtrlEnter", key::ctrl_enter, -1},
                                           Leave{"Enter", key::enter, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// F1 in each list asks for the list's own topic; in the label editor, for the name
// being read; in the form, for the field being read.
class ListHelp : public EntryTest {};

TEST_F(ListHelp, TopicsOfTheListsAndTheirInputs) {
  std::vector<std::string> topics;
  rt().hooks.help = [&topics](Runtime&, const std::string&, int, const std::string& topic) {
    topics.push_back(topic);
  };
  console().keys({key::f1, key::f(10), key::f1, key::enter, key::f1, key::enter});
  console().keys({key::enter, key::f1, key::enter});  // "Other": the typed type
  GETTYPE(rt());
  console().keys({key::f1, key::enter});
  GETSPEED(rt());
  console().keys({key::f1, key::enter});
  GETRATE(rt());
  EXPECT_EQ(topics, (std::vector<std::string>{"TYPES", "USR_DEF1", "USR_DEF2", "TYPE", "SPEEDS",
                                              "RATINGS"}));
}

class OtherType : public EntryTest {
 protected:
  OtherType() : EntryTest({{"TYPE", "Drama"}}) {}
};

// "Other" offers the stored type for editing; the first letter typed is upper case, a
// blank type is refused.
TEST_F(OtherType, OffersTheStoredTypeAndRefusesABlankOne) {
  console().text("o").key(key::enter);
  check([this] {
    EXPECT_EQ(text(8, 59, 68), "Drama     ");
    EXPECT_EQ(rt().screen.row(), 8);
    EXPECT_EQ(rt().screen.col(), 59);
  });
  console().key(key::ctrl('Y')).key(key::enter);  // blank: refused
  console().text("sci-fi").key(key::enter);
  GETTYPE(rt());
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(field("TYPE"), "Sci-fi    ");
}

class ListPictures : public EntryTest {};

TEST_F(ListPictures, TypesListOverTheFormWithItsMarker) {
  rt().work.store_field("TYPE", "Drama");
  GGETS(rt());
  const ScreenImage form = rt().screen.save();
  check([this] {
    EXPECT_TRUE(screen_shows(h.video(), testing::kTypeListTop, testing::kTypeListLeft,
                             testing::kTypeListPicture,
                             R"(
wwwwwwwwwwwwww
whhhhhhhhhhhhw
wwwwwwwwwwwwww
wikiiiiiiiiiiw
wiiiiiiikiiiiw
wiiikiiiiiiiiw
wiiikiiiiiiiiw
wbbbbbbbbbbbbw
wiiikiiiiiiiiw
wiikiiiiiiiiiw
wiiikiiiiiiiiw
wiiikiiiiiiiiw
wiiikiiiiiiiiw
wiiiikiiiiiiiw
wiikiiiiiiiiiw
wiiiikiiiiiiiw
wiiiiiiiikiiiw
wikiiiiiiiiiiw
wikiiiiiiiiiiw
wiiikiiiiiiiiw
wwmmmmmmmmmmww
)",
                             kLegend));
    EXPECT_TRUE(screen_shows(h.video(), 8, 53, "Type:_Dra", "rrrrrMfff", kLegend));
  });
  console().text("w").key(key::enter);
  GETTYPE(rt());
  // The form comes back whole, with the new type in its field.
  EXPECT_TRUE(screen_shows(h.video(), 8, 53, "Type: War       ", "rrrrrrffffffffff", kLegend));
  int changed = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const bool type_field = r == 8 && c >= 59 && c <= 68;
      if (!type_field && h.video().at(r, c) != form.cells[static_cast<std::size_t>(r * kCols + c)])
        ++changed;
    }
  EXPECT_EQ(changed, 0) << "cells outside the type field differ from the form";
}

TEST_F(ListPictures, SpeedAndRatingListsWithTheirMarkers) {
  GGETS(rt());
  check([this] {
    EXPECT_TRUE(screen_shows(h.video(), 2, 57, R"(
╒═════════════════╕
│      Speeds     │
╞═════════════════╡
│  SP (Standard)  │
│    LP (Long)    │
│  EP (Extended)  │
│ ELP (Ext Long)  │
│    LASERDISK    │
╘═════════════════╛
)",
                             R"(
wwwwwwwwwwwwwwwwwww
whhhhhhhhhhhhhhhhhw
wwwwwwwwwwwwwwwwwww
wbbbbbbbbbbbbbbbbbw
wiiiikiiiiiiiiiiiiw
wiikiiiiiiiiiiiiiiw
wiiikiiiiiiiiiiiiiw
wiiiiiiiiikiiiiiiiw
wwwwwwwwwwwwwwwwwww
)",
                             kLegend));
    EXPECT_TRUE(screen_shows(h.video(), 13, 35, "Tape speed:_  ", "rrrrrrrrrrrMff", kLegend));
  });
  console().key(key::enter);
  GETSPEED(rt());
  EXPECT_TRUE(screen_shows(h.video(), 13, 35, "Tape speed: SP", "rrrrrrrrrrrrff", kLegend));

  rt().work.store_field("RATING", "PG-13");
  check([this] {
    EXPECT_TRUE(screen_shows(h.video(), 2, 63, R"(
╒═══════════╕
│  Ratings  │
╞═══════════╡
│ Not Rated │
│     G     │
│    PG     │
│   PG-13   │
│     R     │
│   NC-17   │
│     X     │
╘═══════════╛
)",
                             R"(
wwwwwwwwwwwww
whhhhhhhhhhhw
wwwwwwwwwwwww
wikiiiiiiiiiw
wiiiiikiiiiiw
wiiiikiiiiiiw
wbbbbbbbbbbbw
wiiiiikiiiiiw
wiiiiiiikiiiw
wiiiiikiiiiiw
wwwwwwwwwwwww
)",
                             kLegend));
    // The list's shadow falls on the marker and the field: one row below, two columns
    // right of the window.
    EXPECT_TRUE(screen_shows(h.video(), 13, 58, "Rating:_     ", "rrrrrrrssssss", kLegend));
  });
  console().key(key::enter);
  GETRATE(rt());
  EXPECT_TRUE(screen_shows(h.video(), 13, 58, "Rating: PG-13", "rrrrrrrrfffff", kLegend));
}

}  // namespace
}  // namespace reelix
