// The colours of the main screen and of the re-index notice, in colour and in black and
// white (/B): each part of the screen in the colours it is drawn in, read through the
// palette of the mode. A colour fixed where the palette should be asked, or a palette
// value wrong for one mode, shows here as a cell of the wrong attribute.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "startup/reelix.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::ColourLegend;
using testing::colours_show;

// The main screen on a new catalogue, the bar on the first choice; one letter a part:
//   f  the frame drawn over the whole screen: &lgreen (&grey in black and white) on &blue
//   t  the top bar with the banner: &black/&cyan
//   m  the menu's window and choices: BLUE on GREY
//   k  the hot letters: RED on GREY (WHITE on GREY in black and white)
//   h  the heading: WHITE on PURPLE
//   b  the bar: w+/n whatever the palette
//   s  the menu's shadow: N+/N whatever the palette
//   x  the status box, with the texts on its borders: BLACK on CYAN
//   l  its labels: &red/&cyan
//   v  its values: &blue/&cyan (the entry count fills its picture's eleven places)
constexpr std::string_view kMainScreen = R"(
fttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttf
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmmmmmmmmmmmmmmmmmmmffffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmhhhhhhhhhhhhhhhhhhhhhhmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmbbbbbbbbbbbbbbbbbbbbbbmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmkmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmkmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmkmmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmkmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmkmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmkmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmkmmmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmkmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffmmmmmmmmmmmmmmmmmmmmmmmmssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffssssssssssssssssssssssssffffffffffffffffffffffffff
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
fxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf
fxxxxxlllllllllllllxvvvvvvvvvvvxxxxxxxxxxxxxxxxxxllllllllllllllllvvvlllllllxxxxf
fxxxxxlllllllllllllxvvvvvvvvvvvvvvvvvvvvvvvvvxxxxllllllllllllllllvvvlllllllxxxxf
fxxxxxlllllllllllllxvvvvvvvvvvvxxxxxxxxxxxxxxxxxxllllllllllllllllvvvlllllllxxxxf
fxxxxxlllllllllllllxvvvvvvvvxxxxxxxxxxxxxxxxxxxxxllllllllllllllllvvvlllllllxxxxf
fxxxxxlllllllllllllxvvvvvvvvxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf
fxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxf
)";

// The re-index notice over rows 8 to 10, columns 20 to 58: the window BLACK on CYAN, its
// text (r) &blue&blink/&cyan, its shadow to the lower right.
constexpr std::string_view kReindexing = R"(
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxrrrrrrrrrrrrrrrrrrrrrrxxxxxxxxss
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxss
  sssssssssssssssssssssssssssssssssssssss
)";

struct Mode {
  const char* name;
  std::vector<std::string> words;
  ColourLegend legend;
};

// The attributes follow from the palette: in colour LGREEN is G+, BLUE B, CYAN BG, GREY
// W, RED R, WHITE W+, PURPLE RB, BLACK N; in black and white BLUE, RED, PURPLE and BLACK
// are N, CYAN and GREY W, WHITE W+. Background * 16 + foreground, + 128 to blink.
const Mode kModes[] = {
    {"colour",
     {},
     {{'f', 0x1A},
      {'t', 0x30},
      {'m', 0x71},
      {'k', 0x74},
      {'h', 0x5F},
      {'b', 0x0F},
      {'s', 0x08},
      {'x', 0x30},
      {'l', 0x34},
      {'v', 0x31},
      {'r', 0xB1}}},
    {"black and white",
     {"/B"},
     {{'f', 0x07},
      {'t', 0x70},
      {'m', 0x70},
      {'k', 0x7F},
      {'h', 0x0F},
      {'b', 0x0F},
      {'s', 0x08},
      {'x', 0x70},
      {'l', 0x70},
      {'v', 0x70},
      {'r', 0xF0}}},
};

TEST(ScreenColours, TheMainScreenAndTheReindexNoticeInEachMode) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    testing::TempDir dir;
    HeadlessRig rig(dir.path());
    int checks = 0;
    // The notice is sent to the terminal before the rebuild starts; the next menu
    // covers it.
    rig.display().on_present([&](const VideoBuffer& v, bool forced) {
      if (!forced || v.text(9, 29, 50) != " Re-Indexing database ") return;
      ++checks;
      EXPECT_TRUE(colours_show(v, 8, 20, kReindexing, mode.legend));
    });
    rig.console().at(8000).then([&] {
      ++checks;
      EXPECT_TRUE(colours_show(rig.video(), 0, 0, kMainScreen, mode.legend));
    });
    rig.console().key('r').key(key::enter).key(key::esc).key(key::enter);
    EXPECT_EQ(run_reelix(rig.platform(), mode.words), 0);
    EXPECT_EQ(checks, 2);
  }
}

}  // namespace
}  // namespace reelix
