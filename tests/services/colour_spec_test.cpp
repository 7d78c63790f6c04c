/*
 * Checks the two stages that turn colour text into screen attribute bytes: expand() puts values in
 * place of &names, and parse_colour_spec() splits a spec at its comma into a standard and an
 * optional enhanced pair. Each stage is tested apart, on literal text.
 */
#include "services/colour_spec.h"

#include <gtest/gtest.h>

#include <string>

#include "services/publics.h"
#include "services/substitute.h"

namespace reelix {
namespace {

TEST(ColourSpec, PairAttributes) {
  struct Case {
    const char* pair;
    int attr;
  };
  // The foreground fills the low four bits and the background the next three; + adds 0x08 and *
  // adds 0x80, on whichever side they stand. So "W+/R*" is 7 + 8 + 0x40 + 0x80 = 0xCF.
  const Case cases[] = {
      {"W/N", 0x07},   {"W+/B", 0x1F},  {"w+/b", 0x1F},  {"N/W", 0x70},  {"BG+/RB", 0x5B},
      {"GR+/N", 0x0E}, {"N+/N", 0x08},  {"R/GR", 0x64},  {"G/BG", 0x32}, {"W*/B", 0x97},
      {"W/B+", 0x1F},  {"W+/R*", 0xCF}, {"W+*/R", 0xCF}, {"N/N", 0x00},  {"W", 0x07},
  };
  for (const Case& c : cases) EXPECT_EQ(pair_attribute(c.pair), c.attr) << c.pair;
}

TEST(ColourSpec, SpecsGiveTheStandardThenTheEnhancedPair) {
  ColourPairs two = parse_colour_spec("W+*/B ,W+*/B");
  EXPECT_EQ(two.standard, 0x9F);
  // Stops the test here if the pair is missing, since the next line dereferences it.
  ASSERT_TRUE(two.enhanced.has_value());
  EXPECT_EQ(*two.enhanced, 0x9F);

  ColourPairs mixed = parse_colour_spec("&x/N,  N / W");  // blanks count for nothing
  EXPECT_EQ(mixed.enhanced.value_or(0), 0x70);

  EXPECT_FALSE(parse_colour_spec("R/W").enhanced.has_value());
}

class Expansion : public ::testing::Test {
 protected:
  void SetUp() override {
    pub.colours.WHITE = "W+";
    pub.colours.BLUE = "B";
    pub.colours.BLINK = "*";
    pub.DRIVE = "C:";
  }
  Publics pub;
};

TEST_F(Expansion, ReferencesAreReplacedByTheirValues) {
  struct Case {
    const char* text;
    const char* expanded;
  };
  // A dot right after a known name ends it and is dropped; after an unknown name it stays.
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
  for (const Case& c : cases) EXPECT_EQ(expand(c.text, pub), c.expanded) << c.text;
}

TEST_F(Expansion, LocalsComeFirstAndInsertedValuesAreNotScannedAgain) {
  // The local WHITE hides the public "W+".
  LocalScope locals(pub, {{"FORE", "N"}, {"BACK", "BG"}, {"WHITE", "&blue"}});
  EXPECT_EQ(expand("&fore/&back,&fore/&back", locals), "N/BG,N/BG");
  EXPECT_EQ(expand("&white/&blue", locals), "&blue/B");
}

}  // namespace
}  // namespace reelix
