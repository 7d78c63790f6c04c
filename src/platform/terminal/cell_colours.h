// How a PC text attribute looks on a terminal: foreground 0-15 and background 0-7 in
// the PC's colour order (1 blue, 4 red) turned into ANSI colour numbers, bit 7 as
// blink, for terminals with 16 colours, with 8 (bright as bold) and with none.
#pragma once

#include <cstdint>

namespace reelix {

enum class ColourDepth { none, eight, sixteen };

struct CellColours {
  int fg = 7;  // ANSI colour number: 0-15 with sixteen, 0-7 with eight, unused with none
  int bg = 0;  // ANSI colour number 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // none only: a light background shown as reverse video
  bool operator==(const CellColours&) const = default;
};

// PC colour 0-15 -> ANSI colour 0-15 (and back: the mapping is its own inverse).
int pc_to_ansi(int pc);

CellColours cell_colours(std::uint8_t attr, ColourDepth depth);

}  // namespace reelix
