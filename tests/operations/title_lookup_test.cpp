// The title lookup: the prompt, whole-title matching without regard to case, a miss
// asking again, cancelling, F3 and F10, and the notice on an empty catalogue.
#include "operations/title_lookup.h"

#include <cstring>
#include <vector>

#include "operations/empty_notice.h"
#include "operations_fixture.h"
#include "platform/key_codes.h"
#include "support/cp437_text.h"

namespace reelix {
namespace {

using testing::cp437;
using testing::OperationsTest;
using testing::Record;

const std::string kBlank30(30, ' ');

class TitleLookup : public OperationsTest {
 protected:
  void SetUp() override {
    catalogue({Record{{"TITLE", "Star Wars"}, {"TAPE_ID", "1"}},
               Record{{"TITLE", "Casablanca"}, {"TAPE_ID", "2"}},
               Record{{"TITLE", "  Indented"}, {"TAPE_ID", "3"}},
               Record{{"TITLE", "casablanca"}, {"TAPE_ID", "4"}}});
  }
  OpenCatalogue lookup() { return GET_TITL(rt(), "View"); }

  struct Lookup {
    std::string typed;
    const char* found_tape;  // "" : a miss, then a blank Enter cancels
  };
  void expect_lookups(const std::vector<Lookup>& lookups) {
    for (const Lookup& c : lookups) {
      const int long_before = long_beeps();
      const bool hit = *c.found_tape != 0;
      console().text(c.typed).key(key::enter);
      if (!hit) {
        console().then([&] {
          EXPECT_EQ(text(9, 28, 57), kBlank30) << c.typed << ": asked again, empty";
          EXPECT_EQ(long_beeps(), long_before + 1) << c.typed;
        });
        console().key(key::enter);
      }
      {
        const OpenCatalogue found = lookup();
        EXPECT_EQ(static_cast<bool>(found), hit) << c.typed;
        EXPECT_EQ(rt().work.is_open(), hit) << c.typed;
        if (hit) {
          EXPECT_EQ(trim(rt().work.read_field("TAPE_ID")), c.found_tape) << c.typed;
          EXPECT_EQ(rt().work.index_count(), 4u);
          EXPECT_EQ(rt().work.current_order(), 1u);
        }
      }
      EXPECT_FALSE(rt().work.is_open()) << c.typed << ": closed with the guard";
      EXPECT_TRUE(console().exhausted()) << c.typed;
    }
  }
};

TEST_F(TitleLookup, ThePromptWindow) {
  console().then([&] {
    EXPECT_EQ(text(8, 15, 64), "\xDA" + std::string(48, '\xC4') + "\xBF");
    EXPECT_EQ(text(9, 15, 64), "\xB3    Title : " + kBlank30 + "      \xB3");
    EXPECT_EQ(text(10, 15, 64), "\xC0" + std::string(34, '\xC4') + " F10 for List \xD9");
    EXPECT_EQ(attr(9, 16), 0x30) << "black on cyan inside";
    EXPECT_EQ(attr(9, 20), 0x34) << "the label in red on cyan";
    EXPECT_EQ(attr(9, 28), 0x31) << "the input in blue on cyan";
    EXPECT_EQ(attr(10, 50), 0x31);
    EXPECT_EQ(rt().screen.row(), 9);
    EXPECT_EQ(rt().screen.col(), 28);
    EXPECT_TRUE(rt().screen.cursor_visible());
  });
  console().key(key::enter);
  EXPECT_FALSE(lookup());
}

TEST_F(TitleLookup, WhatATypedTitleFinds) {
  expect_lookups({
      {"STAR WARS", "1"},
      {"star wars", "1"},
      {"Star", ""},
      {"Star Wars x", ""},
      {"Indented", ""},
      {"  indented", "3"},
      {"CASABLANCA", "2"},  // the first of two
  });
}

class AccentedTitles : public TitleLookup {
 protected:
  void SetUp() override {
    catalogue({Record{{"TITLE", cp437("Éclair")}, {"TAPE_ID", "1"}},
               Record{{"TITLE", "Eclair"}, {"TAPE_ID", "2"}},
               Record{{"TITLE", cp437("Über alles")}, {"TAPE_ID", "3"}},
               Record{{"TITLE", cp437("Amélie")}, {"TAPE_ID", "4"}}});
  }
};

// Case is ignored for the accented letters as for A-Z; the accents are part of the title.
TEST_F(AccentedTitles, WhatATypedTitleFinds) {
  expect_lookups({
      {cp437("éclair"), "1"},
      {cp437("ÉCLAIR"), "1"},
      {"eclair", "2"},
      {cp437("über alles"), "3"},
      {"uber alles", ""},
      {cp437("AMÉLIE"), "4"},
      {cp437("Écl"), ""},  // the first letters alone find nothing
  });
}

TEST_F(TitleLookup, EscEndsTheReadAsEnterDoes) {
  console().key(key::esc);
  EXPECT_FALSE(lookup());
  EXPECT_EQ(long_beeps() + short_beeps(), 0) << "cancelling is silent";
  console().text("star wars").key(key::esc);
  EXPECT_TRUE(lookup());
  // Both keys are the prompt's for its read alone, whichever way the lookup ends.
  EXPECT_EQ(rt().keyboard.hot_key(key::esc), nullptr) << "Esc is free again";
  EXPECT_EQ(rt().keyboard.hot_key(key::f(10)), nullptr) << "F10 is free again";
}

TEST_F(TitleLookup, F3TypesTheLastTitleTried) {
  console().text("  Star  ").key(key::enter).key(key::f(3)).then([&] {
    EXPECT_EQ(text(9, 28, 57), "Star" + std::string(26, ' '));
  });
  console().text(" Wars").key(key::enter);
  const OpenCatalogue found = lookup();
  ASSERT_TRUE(found);
  EXPECT_EQ(trim(rt().work.read_field("TAPE_ID")), "1");
}

// The list's choice is an entry, not a text: of two titles with one key, the one
// chosen is found. A title typed by hand finds the first in title order.
TEST_F(TitleLookup, F10PicksTheEntryFromTheList) {
  struct Case {
    std::vector<int> keys;  // in the list, opened on the first entry
    const char* shown;      // in the prompt after the choice
    std::vector<int> then;  // at the prompt, before Enter
    const char* typed;      // then typed there
    const char* found_tape;
  };
  // Title order: "  Indented", Casablanca (2), casablanca (4), Star Wars.
  const Case cases[] = {
      {{key::end, key::enter}, "Star Wars", {}, "", "1"},
      {{key::down, key::enter}, "Casablanca", {}, "", "2"},
      {{key::down, key::down, key::enter}, "casablanca", {}, "", "4"},
      {{key::down, key::down, key::enter}, "casablanca", {key::f(10), key::esc}, "", "4"},
      // Typed over after the choice: the text is looked up as any typed title.
      {{key::down, key::down, key::enter},
       "casablanca",
       {key::home, key::ctrl('Y')},
       "CASABLANCA",
       "2"},
  };
  for (const Case& c : cases) {
    console().key(key::f(10));
    for (int k : c.keys) console().key(k);
    console().then(
        [&] { EXPECT_EQ(text(9, 28, 57), c.shown + std::string(30 - std::strlen(c.shown), ' ')); });
    for (int k : c.then) console().key(k);
    console().text(c.typed).key(key::enter);
    const OpenCatalogue found = lookup();
    ASSERT_TRUE(found) << c.found_tape;
    EXPECT_EQ(trim(rt().work.read_field("TAPE_ID")), c.found_tape);
    EXPECT_EQ(rt().work.current_order(), 1u);
    EXPECT_TRUE(console().exhausted());
  }
}

class EmptyCatalogue : public OperationsTest {
 protected:
  void SetUp() override { catalogue({}); }
};

TEST_F(EmptyCatalogue, TheNoticeIsShownAndNothingIsAsked) {
  struct Case {
    const char* word;
    int col;
  };
  for (const Case& c : {Case{"View", 28}, Case{"Delete", 27}}) {
    console().then([&] {
      const std::string messg = std::string("0 Entries Exist to ") + c.word;
      EXPECT_EQ(text(9, c.col, c.col + static_cast<int>(messg.size()) - 1), messg);
      EXPECT_EQ(attr(9, c.col), 0x34) << "the zero in red";
      EXPECT_EQ(attr(9, c.col + 2), 0x30);
      EXPECT_EQ(text(8, 21, 21), "\xDA");
      EXPECT_EQ(text(10, 58, 58), "\xD9");
      EXPECT_FALSE(rt().screen.cursor_visible());
    });
    console().key('x');
    const int short_before = short_beeps();
    EXPECT_FALSE(GET_TITL(rt(), c.word));
    EXPECT_EQ(short_beeps(), short_before + 1);
    EXPECT_FALSE(rt().work.is_open());
    EXPECT_TRUE(console().exhausted());
    EXPECT_TRUE(rt().screen.cursor_visible());
  }
}

}  // namespace
}  // namespace reelix
