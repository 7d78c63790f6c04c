/*
 * Draws a window from back to front: the shadow, then the box that covers the part of it under the
 * window, then the label on the top line. Each step uses the current colour, so the order also
 * decides which colour the caller is left with.
 */
#include "toolkit/window.h"

#include <array>

#include "devices/video.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/colour.h"

namespace reelix {

namespace {

constexpr std::array<std::string_view, 8> kFrames = {
    "\x20\x20\x20\x20\x20\x20\x20\x20\x20", "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3\x20",
    "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\x20", "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA\x20",
    "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3\x20", "\xB2\xC4\xB2\xB2\xB2\xC4\xB2\xB2\x20",
    "\xDE\xDF\xDD\xDD\xDD\xDC\xDE\xDE\x20", "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB\x20",
};

struct Offset {
  int rows, cols;
};

// The shadow's offset from the window, when its direction allows one here.
bool shadow_offset(int shadow, int ulr, int ulc, int lrr, int lrc, Offset& out) {
  switch (shadow) {
    case 1:
      out = {1, -2};
      // The shadow needs two free columns and one free row on its side. A window reaching row 24
      // gets no downward shadow at all, not a clipped one.
      return ulc >= 2 && lrr <= 23;
    case 2:
      out = {1, 2};
      return lrc <= 77 && lrr <= 23;
    case 3:
      out = {-1, -2};
      return ulc >= 2 && ulr >= 1;
    case 4:
      out = {-1, 2};
      return lrc <= 77 && ulr >= 1;
    default:
      return false;
  }
}

void draw_shadow(Runtime& rt, int top, int left, int bottom, int right) {
  if (rt.pub.IBM) {
    // Only the attributes change, so what lies under the shadow stays readable.
    NEWCOLOR(rt, top, left, bottom, right, ColourPair{code::N | code::HIGH, code::N}, true);
    return;
  }
  const Palette& p = rt.pub.colours;
  // Without IBM the area is painted over in the shadow's colour, and the text under it is lost.
  use_colour(rt, rt.pub.COLAR ? Colour{p.GRAY, p.BLACK} : Colour{p.BLACK, p.BLACK});
  rt.screen.scroll(top, left, bottom, right, 0);
}

}  // namespace

std::string_view frame_chars(int frame) {
  if (frame < 0 || frame >= static_cast<int>(kFrames.size())) return {};
  return kFrames[static_cast<std::size_t>(frame)];
}

void DWINDOW(Runtime& rt, int ULR, int ULC, int LRR, int LRC, int FRAME, ColourCode FORE,
             ColourCode BACK, int SHADOW, const std::string& LBL) {
  Proc guard(rt.procs, "DWINDOW");
  rt.screen.cursor_on(false);
  if (Offset off{}; shadow_offset(SHADOW, ULR, ULC, LRR, LRC, off))
    draw_shadow(rt, ULR + off.rows, ULC + off.cols, LRR + off.rows, LRC + off.cols);

  // Set after the shadow, which may have changed the current colour.
  use_colour(rt, {FORE, BACK});
  if (std::string_view frame = frame_chars(FRAME); !frame.empty())
    rt.screen.box(ULR, ULC, LRR, LRC, frame);

  const int len = static_cast<int>(LBL.size());
  // Labels shorter than two characters are left out, as are long ones: between columns 10 and 20
  // at most seven characters are accepted.
  if (len + 2 < LRC - ULC && len > 1) rt.screen.say(ULR, ULC + 2, "[" + LBL + "]");
  rt.screen.cursor_on(true);
}

}  // namespace reelix
