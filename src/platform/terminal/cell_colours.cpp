#include "platform/terminal/cell_colours.h"

#include <array>

namespace reelix {

namespace {
// PC order: black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kWhite = 7;
}  // namespace

int pc_to_ansi(int pc) {
  return kPcToAnsi[static_cast<std::size_t>(pc & 7)] | (pc & 8);
}

CellColours cell_colours(std::uint8_t attr, ColourDepth depth) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  CellColours c;
  c.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
      c.fg = pc_to_ansi(fg);
      c.bg = pc_to_ansi(bg);
      break;
    case ColourDepth::eight:
      c.fg = pc_to_ansi(fg & 7);
      c.bg = pc_to_ansi(bg);
      c.bold = (fg & 8) != 0;
      break;
    case ColourDepth::none:
      // As a monochrome adapter shows it: a background lighter than the foreground
      // is reverse video, a bright foreground is bold.
      c.fg = kWhite;
      c.bg = 0;
      c.bold = (fg & 8) != 0;
      c.reverse = bg != 0 && (fg & 7) == 0;
      break;
  }
  return c;
}

}  // namespace reelix
