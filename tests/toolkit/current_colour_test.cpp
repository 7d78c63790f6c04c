/*
 * Checks colours built as Colour values from palette codes, down to the attribute bytes use_colour
 * leaves on the screen. Each case gets its own runtime, so neither palette nor current colour
 * carries over to the next. The palette is filled by set_palette before a colour is built from it,
 * and the result is read back as the standard and enhanced attributes.
 */
#include "toolkit/current_colour.h"

#include <gtest/gtest.h>

#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

// Colours as the screens write them, from the palette, made the current colour.
TEST(Colour, FromThePaletteToAttributes) {
  struct Case {
    const char* what;
    // A function and not a ready Colour, since the codes depend on the case's COLAR and can be
    // read only once set_palette has run.
    Colour (*colour)(const Palette&);
    bool colar;
    std::uint8_t standard;
    std::uint8_t enhanced;
  };
  const Case cases[] = {
      {"white on blue",
       [](const Palette& p) {
         // One pair alone serves as both standard and enhanced, hence 0x1F twice.
         return Colour{p.WHITE, p.BLUE};
       },
       true, 0x1F, 0x1F},
      {"blinking white on blue",
       [](const Palette& p) {
         return Colour{p.WHITE | p.BLINK, p.BLUE};
       },
       true, 0x9F, 0x9F},
      {"blinking white on blue, monochrome",
       [](const Palette& p) {
         // Blue is black in the monochrome palette, so the background bits drop out and 0x9F
         // becomes 0x8F; blink and bright white stay.
         return Colour{p.WHITE | p.BLINK, p.BLUE};
       },
       false, 0x8F, 0x8F},
      {"two pairs",
       [](const Palette& p) {
         return Colour{{p.BLUE, p.GREY}, {p.WHITE, p.BLACK}};
       },
       true, 0x71, 0x0F},
      {"two pairs, monochrome",
       [](const Palette& p) {
         return Colour{{p.BLUE, p.GREY}, {p.YELLOW, p.BLACK}};
       },
       false, 0x70, 0x0F},
      {"light colours",
       [](const Palette& p) {
         return Colour{{p.LCYAN, p.PURPLE}, {p.YELLOW, p.RED}};
       },
       true, 0x5B, 0x4E},
      {"dark grey, monochrome",
       [](const Palette& p) {
         return Colour{p.GRAY, p.BLACK};
       },
       false, 0x08, 0x08},
      {"black and red on cyan",
       [](const Palette& p) {
         return Colour{{p.BLACK, p.CYAN}, {p.RED, p.CYAN}};
       },
       true, 0x30, 0x34},
      // Intensity and blink given with the background belong to the foreground.
      {"flags on the background",
       [](const Palette& p) {
         // Blue on grey is 0x71; the intensity bit makes it 0x79 and the blink bit 0xF1, with the
         // background still 7.
         return Colour{{p.BLUE, p.GREY | p.HINT}, {p.BLUE, p.GREY | p.BLINK}};
       },
       true, 0x79, 0xF1},
      {"codes of no palette",
       [](const Palette&) {
         return Colour{{code::W | code::HIGH, code::B}, {code::N, code::W}};
       },
       true, 0x1F, 0x70},
  };
  for (const Case& c : cases) {
    HeadlessRuntime h;
    h.rt.pub.COLAR = c.colar;
    set_palette(h.rt);
    use_colour(h.rt, c.colour(h.rt.pub.colours));
    EXPECT_EQ(h.rt.screen.standard(), c.standard) << c.what;
    EXPECT_EQ(h.rt.screen.enhanced(), c.enhanced) << c.what;
  }
}

TEST(Colour, StandardOnlyKeepsTheEnhancedColour) {
  HeadlessRuntime h;
  set_palette(h.rt);
  const Palette& p = h.rt.pub.colours;
  use_colour(h.rt, {{p.WHITE, p.BLUE}, {p.BLUE, p.GREY}});
  // A plain Colour of one pair would set the enhanced colour to 0x34 too; standard_only leaves it
  // at the 0x71 set by the line above.
  use_colour(h.rt, Colour::standard_only({p.RED, p.CYAN}));
  EXPECT_EQ(h.rt.screen.standard(), 0x34);
  EXPECT_EQ(h.rt.screen.enhanced(), 0x71);
}

}  // namespace
}  // namespace reelix
