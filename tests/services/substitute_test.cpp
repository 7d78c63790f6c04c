/*
 * Checks expand, which replaces an ampersand and a name by the value of that character variable.
 * Names are found whatever their case, in the given scope first and then in the one it was built
 * on.
 */
#include "services/substitute.h"

#include <gtest/gtest.h>

#include <string>

#include "services/publics.h"

namespace reelix {
namespace {

// The publics' character variables, and three more a procedure holds itself.
class Expansion : public ::testing::Test {
 protected:
  void SetUp() override { pub.DRIVE = "C:"; }
  Publics pub;
  // Built on pub, which therefore has to be declared first.
  LocalScope scope{pub, {{"WHITE", "W+"}, {"BLUE", "B"}, {"BLINK", "*"}}};
};

TEST_F(Expansion, ReferencesAreReplacedByTheirValues) {
  struct Case {
    const char* text;
    const char* expanded;
  };
  // A dot directly after a name ends it and disappears with the replacement; when the name isn't
  // found, the dot stays too.
  const Case cases[] = {
      {"&white/&blue,&white/&blue", "W+/B,W+/B"},
      {"&white&blink/&blue ,&white&blink/&blue", "W+*/B ,W+*/B"},
      {"&DRIVE.MOVIE.DAT", "C:MOVIE.DAT"},
      {"&Drive.MOVIE.D1X - &drive.MOVIE.D4X", "C:MOVIE.D1X - C:MOVIE.D4X"},
      {"Black & white", "Black & white"},
      {"&nosuch/&blue", "&nosuch/B"},
      {"&nosuch.DAT", "&nosuch.DAT"},
      {"&colar", "&colar"},  // a logical, not a character variable
      {"&&white", "&W+"},
      {"&1x", "&1x"},
      {"end&", "end&"},
      {"&white_x", "&white_x"},  // the longest name is taken
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.text, scope), c.expanded) << c.text;
}

TEST_F(Expansion, LocalsComeFirstAndInsertedValuesAreNotScannedAgain) {
  LocalScope locals(scope, {{"FORE", "N"}, {"BACK", "BG"}, {"WHITE", "&blue"}});
  EXPECT_EQ(expand("&fore/&back,&fore/&back", locals), "N/BG,N/BG");
  // The local WHITE hides the outer "W+", and a second scan would have given "B/B".
  EXPECT_EQ(expand("&white/&blue", locals), "&blue/B");
}

}  // namespace
}  // namespace reelix
