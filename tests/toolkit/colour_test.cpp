/*
 * Checks colour specs given as text, from the expansion of their references to the attribute bytes
 * on the screen. A runtime gets its palette from set_palette first, so that names such as &white
 * have codes to expand to. expand_colour is judged by the text it returns, use_colour by the
 * standard and enhanced attributes it leaves behind.
 */
#include "toolkit/colour.h"

#include <gtest/gtest.h>

#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

// Specs as the screens write them, expanded over the palette (and a procedure's
// locals) and made the current colour.
TEST(ColourSpec, ExpansionAndAttributes) {
  struct Case {
    const char* spec;
    Locals locals;
    const char* expanded;
    bool colar;
    std::uint8_t standard;
    std::uint8_t enhanced;
  };
  const Case cases[] = {
      {"&white/&blue,&white/&blue", {}, "W+/B,W+/B", true, 0x1F, 0x1F},
      {"&white&blink/&blue ,&white&blink/&blue", {}, "W+*/B ,W+*/B", true, 0x9F, 0x9F},
      {"&white&blink/&blue ,&white&blink/&blue", {}, "W+*/N ,W+*/N", false, 0x8F, 0x8F},
      {"&blue/&grey,&white/&black", {}, "B/W,W+/N", true, 0x71, 0x0F},
      {"&blue/&grey,&yellow/&black", {}, "N/W,W+/N", false, 0x70, 0x0F},
      {"&lcyan/&purple,&yellow/&red", {}, "BG+/RB,GR+/R", true, 0x5B, 0x4E},
      {"&gray/&black,&gray/&black", {}, "N+/N,N+/N", false, 0x08, 0x08},
      {"&black/&cyan,&red/&cyan", {}, "N/BG,R/BG", true, 0x30, 0x34},
      // "+" and "*" on the background side belong to the foreground.
      {"&blue/&grey&hint,&blue/&grey&blink", {}, "B/W+,B/W*", true, 0x79, 0xF1},
      {"&fore/&back,&fore/&back", {{"FORE", "N"}, {"BACK", "BG"}}, "N/BG,N/BG", true, 0x30, 0x30},
      // A local hides a public of the same name.
      {"&white/&blue,&white/&blue", {{"WHITE", "GR+"}}, "GR+/B,GR+/B", true, 0x1E, 0x1E},
      {"w+/b,n/w", {}, "w+/b,n/w", true, 0x1F, 0x70},
  };
  for (const Case& c : cases) {
    HeadlessRuntime h;
    // Set ahead of set_palette, because the same &blue must come out as B in colour and N in
    // monochrome.
    h.rt.pub.COLAR = c.colar;
    set_palette(h.rt);
    EXPECT_EQ(expand_colour(h.rt, c.spec, c.locals), c.expanded) << c.spec;
    use_colour(h.rt, c.spec, c.locals);
    EXPECT_EQ(h.rt.screen.standard(), c.standard) << c.spec;
    EXPECT_EQ(h.rt.screen.enhanced(), c.enhanced) << c.spec;
  }
}

TEST(ColourSpec, ReferencesThatDoNotExpand) {
  HeadlessRuntime h;
  set_palette(h.rt);
  EXPECT_EQ(expand_colour(h.rt, "&nosuch/&blue"), "&nosuch/B");
  EXPECT_EQ(expand_colour(h.rt, "Black & white"), "Black & white");
  // The first period ends the name DRIVE and is swallowed with it; the second is plain text and
  // stays.
  EXPECT_EQ(expand_colour(h.rt, "&DRIVE.MOVIE.DAT"), "C:MOVIE.DAT");
}

TEST(ColourSpec, SinglePairKeepsTheEnhancedColour) {
  HeadlessRuntime h;
  set_palette(h.rt);
  use_colour(h.rt, "&white/&blue,&blue/&grey");
  // With no comma there is no second pair, so 0x71 from the call before must survive.
  use_colour(h.rt, "&red/&cyan");
  EXPECT_EQ(h.rt.screen.standard(), 0x34);
  EXPECT_EQ(h.rt.screen.enhanced(), 0x71);
}

}  // namespace
}  // namespace reelix
