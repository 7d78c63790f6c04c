// View, add, edit and delete, each run headless as the main menu calls it: the
// screens they show, the questions and their answers, and what the table holds after.
#include "operations/add_entry.h"

#include <csignal>
#include <functional>
#include "operations/delete_entry.h"
#include "operations/edit_entry.h"
#include "operations/entry_screen.h"
#include "operations/view_entry.h"
#include "operations_fixture.h"
#include "services/program_end.h"
#include "support/cp437_text.h"
#include "support/screen_picture.h"

namespace reelix {
namespace {

using testing::OperationsTest;
using testing::Record;
using testing::screen_shows;

const std::vector<Record> kTwo = {
    Record{{"TITLE", "Alien"}, {"YEAR", "1979"}, {"TAPE_ID", "12"}, {"TYPE", "Horror"}},
    Record{{"TITLE", "Casablanca"}, {"YEAR", "1942"}, {"TAPE_ID", "3"}, {"TYPE", "Drama"}},
};

class Operations : public OperationsTest {
 protected:
  std::string question() { return trim(text(22, 1, 78)); }
};

TEST_F(Operations, ViewShowsTheRecordUntilAKey) {
  catalogue(kTwo);
  console().text("alien").key(key::enter);
  look([&] {
    EXPECT_TRUE(screen_shows(h.video(), 22, 24, "Press any key to Return to Menu"));
    EXPECT_EQ(attr(22, 24), 0x1F) << "white on blue";
    EXPECT_EQ(text(7, 21, 25), "Alien");
    EXPECT_EQ(text(7, 59, 62), "1979");
    EXPECT_EQ(text(13, 20, 25), "12    ");
    EXPECT_NE(text(24, 0, 79).find("[View Option]"), std::string::npos);
    EXPECT_FALSE(rt().screen.cursor_visible());
    EXPECT_TRUE(rt().work.is_open());
  });
  console().key('x');
  DSP_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_FALSE(rt().work.is_open());
  EXPECT_TRUE(rt().screen.cursor_visible());
  EXPECT_EQ(rt().keyboard.function_key_text(3), "alien") << "as typed at the lookup";
}

TEST_F(Operations, AddAnsweredNoThenYesStoresOneRecord) {
  catalogue({});
  form("Alien");
  look([&] {
    EXPECT_EQ(question(), "All information correct ?   Yes    No") << h.video().rows_text(0, 24);
  });
  answer().key('n').key(key::enter);
  look([&] {
    EXPECT_EQ(text(7, 21, 25), "Alien") << "the form again, with what was entered";
    EXPECT_EQ(rt().work.record_count(), 1u);
  });
  form();
  answer().key(key::enter);
  look([&] { EXPECT_EQ(question(), "Add another ?    No   Yes"); });
  answer().key(key::enter);
  ADD_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_FALSE(rt().work.is_open());
  EXPECT_EQ(titles(), std::vector<std::string>{"Alien"});
  EXPECT_NE(text(24, 0, 79).find("[Add Option]"), std::string::npos);
}

// A title typed with letters and punctuation the code page lacks shows, as it is
// typed, the text that is stored; a character with no stand-in beeps and is left out.
TEST_F(Operations, AddStoresLettersThePageLacksAsTheyShowInTheForm) {
  catalogue({});
  const std::string shown = testing::cp437("Ayse Kökçü - \"Çocuk\" ...");
  console().typed("Ayşe 日Kökçü – “Çocuk” …");
  look([&] {
    EXPECT_EQ(text(7, 21, 20 + static_cast<int>(shown.size())), shown);
    EXPECT_EQ(short_beeps(), 1) << "the refusal beep for the CJK character";
  });
  form();
  answer().key(key::enter);
  answer().key(key::enter);
  ADD_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_EQ(titles(), std::vector<std::string>{shown});
}

TEST_F(Operations, ThreeAddsInARowEachMadeBlankFirst) {
  catalogue(kTwo);
  const char* const added[] = {"Zorro", "Bambi", "Metropolis"};
  for (int i = 0; i < 3; ++i) {
    look([&, i] {
      EXPECT_EQ(rt().work.record_count(), 3u + i) << "the blank record exists before its form";
      EXPECT_EQ(trim(rt().work.read_field("TITLE")), "");
    });
    form(added[i]);
    answer().key(key::enter);                         // all correct: Yes
    answer().key(i < 2 ? 'y' : 'n').key(key::enter);  // another?
  }
  ADD_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_EQ(titles(),
            (std::vector<std::string>{"Alien", "Bambi", "Casablanca", "Metropolis", "Zorro"}));
}

TEST_F(Operations, AnEditedTitleIsFoundOnlyUnderItsNewName) {
  catalogue(kTwo);
  console().text("casablanca").key(key::enter);
  look([&] { EXPECT_EQ(text(7, 21, 30), "Casablanca"); });
  form("Zulu");
  answer().key(key::enter);
  EDT_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_FALSE(rt().work.is_open());
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alien", "Zulu"}));
  EXPECT_EQ(rt().keyboard.function_key_text(3), "Zulu") << "the title of the record edited";

  // The old name beeps and asks again; an empty answer gives up.
  const int before = long_beeps();
  console().text("casablanca").key(key::enter).key(key::enter);
  EDT_INFO(rt());
  EXPECT_EQ(long_beeps(), before + 1);
  EXPECT_TRUE(console().exhausted());
}

TEST_F(Operations, DeleteAsksAndOnlyYesRemoves) {
  catalogue(kTwo);
  struct Case {
    std::vector<int> answer;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {{key::esc}, {"Alien", "Casablanca"}},
      {{key::enter}, {"Alien", "Casablanca"}},  // "  No " is highlighted first
      {{key::right, key::enter}, {"Casablanca"}},
  };
  for (const Case& c : cases) {
    console().text("alien").key(key::enter);
    look([&] {
      EXPECT_EQ(question(), "Do you wish to delete this entry ?    No    Yes");
      EXPECT_EQ(text(7, 21, 25), "Alien");
    });
    answer();
    for (int k : c.answer) console().key(k);
    DEL_INFO(rt());
    EXPECT_TRUE(console().exhausted());
    EXPECT_FALSE(rt().work.is_open());
    EXPECT_EQ(titles(), c.left);
  }
  EXPECT_EQ(text(6, 59, 69), "* DELETED *");
  EXPECT_EQ(attr(6, 59), 0xF0) << "black blinking on grey";
  EXPECT_NE(question().find("delete this entry"), std::string::npos)
      << "the question stays while the table is packed";
  EXPECT_NE(text(24, 0, 79).find("[Delete Option]"), std::string::npos);
}

// Two entries share a title: the one chosen in the F10 list is the one viewed, edited
// or deleted, not the first of that title.
TEST_F(Operations, TheEntryChosenInTheListIsTheOneActedOn) {
  const std::vector<Record> twins = {
      Record{{"TITLE", "Star Wars"}, {"TAPE_ID", "T1"}},
      Record{{"TITLE", "Star Wars"}, {"TAPE_ID", "T2"}},
  };
  struct Case {
    void (*operation)(Runtime&);
    std::function<void()> after_choice;  // the keys of the operation itself
    std::vector<std::string> left;       // tape IDs in title order afterwards
  };
  const Case cases[] = {
      {DSP_INFO,
       [&] {
         look([&] { EXPECT_EQ(text(13, 20, 25), "T2    ") << "the form shows the one chosen"; });
         console().key('x');
       },
       {"T1", "T2"}},
      {EDT_INFO,
       [&] {
         form("Star Wars II");
         answer().key(key::enter);
       },
       {"T1", "T2"}},
      {DEL_INFO, [&] { answer().key(key::right).key(key::enter); }, {"T1"}},
  };
  for (const Case& c : cases) {
    catalogue(twins);
    console().key(key::f(10)).key(key::down).key(key::enter).key(key::enter);
    c.after_choice();
    c.operation(rt());
    EXPECT_TRUE(console().exhausted());
    open_catalogue(rt(), true);
    std::vector<std::string> tapes;
    for (rt().work.go_top(); !rt().work.eof(); rt().work.skip(1))
      tapes.push_back(trim(rt().work.read_field("TAPE_ID")));
    EXPECT_EQ(tapes, c.left);
    if (c.operation == EDT_INFO) {
      EXPECT_TRUE(rt().work.seek("STAR WARS II"));
      EXPECT_EQ(trim(rt().work.read_field("TAPE_ID")), "T2");
    }
    rt().work.close();
  }
}

// An entry without a title, as an add cut off by an older version left behind: typed
// at the prompt, a blank title gives up, but chosen from the list it can be deleted.
TEST_F(Operations, AnEntryWithoutATitleIsReachedFromTheList) {
  catalogue({kTwo[0], Record{{"PUBLISHER", "nobody"}}});
  console().key(key::f(10)).key(key::enter).key(key::enter);  // the list opens on it
  look([&] { EXPECT_EQ(text(8, 21, 26), "nobody") << "the form shows the entry chosen"; });
  answer().key(key::right).key(key::enter);
  DEL_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_EQ(titles(), std::vector<std::string>{"Alien"});
  open_catalogue(rt(), false);
  EXPECT_EQ(rt().work.record_count(), 1u);
  rt().work.close();
}

// An add that the program's end cuts off (a hang-up, SIGTERM, a closed terminal)
// leaves nothing; until its title is confirmed the new record is no entry at all.
TEST_F(Operations, AnAddCutOffLeavesNoEntry) {
  catalogue(kTwo);
  console().text("Half typed").key(key::enter);
  look([&] {
    EXPECT_EQ(rt().work.record_count(), 3u) << "the new record is in the table";
    EXPECT_EQ(rt().work.live_count(), 2u) << "but it is no entry yet";
  });
  console().terminate(SIGHUP);
  EXPECT_THROW(ADD_INFO(rt()), ProgramEnd);
  rt().work.close();
  open_catalogue(rt(), false);
  EXPECT_EQ(rt().work.record_count(), 2u) << "its record is removed";
  rt().work.close();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alien", "Casablanca"}));
}

TEST_F(Operations, ARecordWithoutATitleIsRemovedUnderItsNotice) {
  catalogue({kTwo[0], Record{{"PUBLISHER", "nobody"}}, kTwo[1]});
  open_catalogue(rt(), true);
  rt().work.go_to(2);
  EXPECT_TRUE(remove_if_untitled(rt()));
  EXPECT_EQ(text(7, 21, 43), "* DELETED *  (No title)");
  EXPECT_EQ(rt().work.record_count(), 2u);
  rt().work.go_to(1);
  EXPECT_FALSE(remove_if_untitled(rt()));
  rt().work.close();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alien", "Casablanca"}));
}

}  // namespace
}  // namespace reelix
