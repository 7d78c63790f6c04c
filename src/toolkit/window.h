// DWINDOW: the framed window every dialog, menu and list is drawn in: an optional
// drop shadow, a box in one of eight frame styles with its interior cleared, and a
// bracketed title on the top line. draw_window puts it on a canvas for a widget;
// DWINDOW also leaves the window colour current and the cursor shown. Saves nothing.
#pragma once

#include <string>
#include <string_view>

#include "services/colour_values.h"
#include "services/rect.h"
#include "toolkit/canvas.h"

namespace reelix {

struct Runtime;

// Frame styles 0..7: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left, fill (code page 437). Empty for any other style.
std::string_view frame_chars(int frame);

// How a shadow is drawn: on an IBM screen only the colours change, so what lies under
// it stays readable; elsewhere it is blanked.
struct ShadowLook {
  bool recolour_only = true;
  ColourPair pair{code::N | code::HIGH, code::N};
};

// The shadow of this screen and palette (IBM, COLAR).
ShadowLook shadow_look(const Runtime& rt);

struct WindowSpec {
  Rect rect;
  int FRAME = 1;
  ColourPair colour;  // FORE on BACK, colour codes of the palette
  // 1..4 is down-left, down-right, up-left, up-right, left out where it would leave the
  // screen; 0 none.
  int SHADOW = 0;
  std::string LBL = {};  // the bracketed title; one character or none shows nothing
};

void draw_window(Canvas& canvas, const WindowSpec& window, const ShadowLook& shadow);

void DWINDOW(Runtime& rt, const WindowSpec& window);

}  // namespace reelix
