// Bytes for the terminal's normal screen, outside the full-screen interface: console
// text in code page 437 converted for the terminal, and the final 80 x 25 screen as
// plain lines with colour sequences (SGR), left readable above the shell prompt.
#pragma once

#include <string>
#include <string_view>

#include "codec/utf8.h"
#include "platform/terminal/cell_colours.h"
#include "platform/video_buffer.h"

namespace reelix {

// CR, LF, BS, Tab and the bell (7) act as controls; every other byte is its glyph,
// in UTF-8 or, when the terminal's locale is not UTF-8, as its ASCII stand-in.
std::string console_bytes(std::string_view cp437, bool utf8);

// The first `rows` rows (1 .. 25), each after `indent` blanks in the terminal's own
// colours and ending with the colours reset and CR LF, so the cursor ends on the line
// below them.
std::string kept_screen_bytes(const CellImage& cells, ColourDepth depth, bool utf8,
                              int rows = kRows, int indent = 0);

}  // namespace reelix
