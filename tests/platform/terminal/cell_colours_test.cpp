#include "platform/terminal/cell_colours.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

TEST(CellColours, PcOrderBecomesAnsiOrder) {
  // PC: black blue green cyan red magenta brown grey, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(pc_to_ansi(pc), ansi[pc]) << pc;
}

struct Case {
  std::uint8_t attr;
  ColourDepth depth;
  CellColours want;
};

TEST(CellColours, AttributeToColours) {
  const Case cases[] = {
      // fg, bg, bold, blink, reverse
      {0x1F, ColourDepth::sixteen, {15, 4, false, false, false}},  // white on blue
      {0x4E, ColourDepth::sixteen, {11, 1, false, false, false}},  // yellow on red
      {0x08, ColourDepth::sixteen, {8, 0, false, false, false}},   // dark grey
      {0x8C, ColourDepth::sixteen, {9, 0, false, true, false}},    // blinking light red
      {0xF4, ColourDepth::sixteen, {1, 7, false, true, false}},    // bit 7 is blink, bg grey
      {0x1F, ColourDepth::eight, {7, 4, true, false, false}},      // bright as bold
      {0x08, ColourDepth::eight, {0, 0, true, false, false}},
      {0x3B, ColourDepth::eight, {6, 6, true, false, false}},  // light cyan on cyan
      {0x07, ColourDepth::none, {7, 0, false, false, false}},
      {0x70, ColourDepth::none, {7, 0, false, false, true}},  // black on grey: reverse
      {0x0F, ColourDepth::none, {7, 0, true, false, false}},
      {0x87, ColourDepth::none, {7, 0, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.attr));
    EXPECT_EQ(cell_colours(c.attr, c.depth), c.want);
  }
}

}  // namespace
}  // namespace reelix
