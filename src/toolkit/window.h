// DWINDOW: the framed window every dialog, menu and list is drawn in: an optional
// drop shadow, a box in one of eight frame styles with its interior cleared, and a
// bracketed title on the top line. Leaves the window colour current; saves nothing.
#pragma once

#include <string>
#include <string_view>

#include "services/colour.h"

namespace reelix {

struct Runtime;

// Frame styles 0..7: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left, fill (code page 437). Empty for any other style.
std::string_view frame_chars(int frame);

// FORE and BACK are colour codes of the palette; SHADOW 1..4 is down-left, down-right,
// up-left, up-right, left out where it would leave the screen.
void DWINDOW(Runtime& rt, int ULR, int ULC, int LRR, int LRC, int FRAME, ColourCode FORE,
             ColourCode BACK, int SHADOW, const std::string& LBL);

}  // namespace reelix
