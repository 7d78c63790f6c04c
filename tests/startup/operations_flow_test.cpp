// The whole program, headless, through the record operations: three entries added
// (one typed through "Other"), one found with F10 and typing in the list and its title
// edited, one deleted, the rest viewed; the menu reopening on each choice; then the
// table read back by python3-dbfread and its indexes checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/key_codes.h"
#include "startup/reelix.h"
#include "stored_catalogue.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

bool bar_on(const VideoBuffer& v, int row) {
  return v.at(row, 30).attr == 0x0F;
}

class Flow {
 public:
  explicit Flow(ScriptedConsole& keys) : keys_(keys) {}
  // Keys for the next screen come later: the choice bar throws away keys typed ahead.
  ScriptedConsole& later() { return keys_.after(10'000); }
  void choose(char letter) { later().key(letter).key(key::enter); }
  // The record form: the title typed over what it held, then every field by Enter,
  // the type list answered by `type` (a hot letter and whatever follows it).
  void form(const std::string& title, std::initializer_list<int> type) {
    keys_.text(title).key(key::ctrl('Y')).keys({key::enter, key::enter, key::enter});
    for (int k : type) keys_.key(k);
    for (int field = 4; field <= 15; ++field) keys_.key(key::enter);
  }

 private:
  ScriptedConsole& keys_;
};

TEST(OperationsFlow, AddFindEditDeleteAndView) {
  testing::TempDir dir;
  HeadlessRig rig(dir.path());
  const VideoBuffer& v = rig.video();
  ScriptedConsole& keys = rig.console();
  Flow flow(keys);
  int checks = 0;

  keys.at(8000);
  flow.choose('a');
  flow.form("Star Wars", {'o', key::enter, 'S', 'p', 'a', 'c', 'e', key::ctrl('Y')});
  flow.later().key(key::enter);           // all correct
  flow.later().key('y').key(key::enter);  // another
  flow.form("Alien", {'h'});              // Horror
  flow.later().key(key::enter);
  flow.later().key('y').key(key::enter);
  flow.form("Casablanca", {'d'});  // Drama
  flow.later().key(key::enter);
  flow.later().key(key::enter);  // no more
  flow.later().then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 7)) << "the menu reopens on Add";
    EXPECT_EQ(v.text(21, 6, 20), "Tot. entries: 3");
  });

  flow.choose('e');
  flow.later().key(key::f(10)).key('a').key('l').then([&] {
    ++checks;
    EXPECT_EQ(v.text(15, 20, 24), "Alien") << "typing jumped to it";
    EXPECT_EQ(v.text(21, 11, 13), "al ");
  });
  keys.key(key::enter).then([&] {
    ++checks;
    EXPECT_EQ(v.text(9, 28, 32), "Alien") << "the chosen title is in the prompt";
  });
  keys.key(key::enter);
  flow.form("Aliens", {key::enter});
  flow.later().key(key::enter);
  flow.later().then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 8)) << "the menu reopens on Edit";
  });

  flow.choose('d');
  flow.later().text("casablanca").key(key::enter);
  flow.later().key(key::right).key(key::enter);  // Yes
  flow.later().then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 9)) << "the menu reopens on Delete";
    EXPECT_EQ(v.text(21, 6, 20), "Tot. entries: 2");
  });

  for (const char* title : {"ALIENS", "star wars"}) {
    flow.choose('v');
    flow.later().text(title).key(key::enter);
    flow.later().then([&, title] {
      ++checks;
      EXPECT_EQ(v.text(22, 24, 54), "Press any key to Return to Menu") << title;
    });
    keys.key(' ');
  }
  flow.later().then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 6)) << "the menu reopens on View";
  });
  flow.choose('q');

  EXPECT_EQ(run_reelix(rig.platform(), {}), 0);
  EXPECT_EQ(checks, 8);
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{{"Star Wars", "Space"},
                                                              {"Aliens", "Horror"}}));
  testing::expect_indexes_sound(dir.path());
}

}  // namespace
}  // namespace reelix
