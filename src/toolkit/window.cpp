#include "toolkit/window.h"

#include <array>
#include <optional>

#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/current_colour.h"

namespace reelix {

namespace {

constexpr std::array<std::string_view, 8> kFrames = {
    "\x20\x20\x20\x20\x20\x20\x20\x20\x20", "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3\x20",
    "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA\x20", "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA\x20",
    "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3\x20", "\xB2\xC4\xB2\xB2\xB2\xC4\xB2\xB2\x20",
    "\xDE\xDF\xDD\xDD\xDD\xDC\xDE\xDE\x20", "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB\x20",
};

// Where the shadow falls, when its direction allows one for this window.
std::optional<Rect> shadow_rect(int shadow, const Rect& w) {
  switch (shadow) {
    case 1:
      if (w.left >= 2 && w.bottom <= 23) return w.moved({1, -2});
      break;
    case 2:
      if (w.right <= 77 && w.bottom <= 23) return w.moved({1, 2});
      break;
    case 3:
      if (w.left >= 2 && w.top >= 1) return w.moved({-1, -2});
      break;
    case 4:
      if (w.right <= 77 && w.top >= 1) return w.moved({-1, 2});
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The title is shown when it has more than one character and fits between the corners.
bool shows_label(const WindowSpec& window) {
  const int len = static_cast<int>(window.LBL.size());
  return len + 2 < window.rect.right - window.rect.left && len > 1;
}

}  // namespace

std::string_view frame_chars(int frame) {
  if (frame < 0 || frame >= static_cast<int>(kFrames.size())) return {};
  return kFrames[static_cast<std::size_t>(frame)];
}

ShadowLook shadow_look(const Runtime& rt) {
  if (rt.pub.IBM) return {};
  const Palette& p = rt.pub.colours;
  return {.recolour_only = false,
          .pair = rt.pub.COLAR ? ColourPair{p.GRAY, p.BLACK} : ColourPair{p.BLACK, p.BLACK}};
}

void draw_window(Canvas& canvas, const WindowSpec& window, const ShadowLook& shadow) {
  if (const std::optional<Rect> under = shadow_rect(window.SHADOW, window.rect)) {
    if (!shadow.recolour_only)
      canvas.fill(*under, shadow.pair);
    else if (under->valid())
      canvas.recolour(*under, shadow.pair);
  }
  if (std::string_view frame = frame_chars(window.FRAME); !frame.empty())
    canvas.frame(window.rect, frame, window.colour);
  if (shows_label(window))
    canvas.text(window.rect.top, window.rect.left + 2, "[" + window.LBL + "]", window.colour);
}

void DWINDOW(Runtime& rt, const WindowSpec& window) {
  Proc guard(rt.procs, "DWINDOW");
  Canvas canvas(rt.screen.video());
  draw_window(canvas, window, shadow_look(rt));
  // Drawn through the screen, the window left its colour current and the cursor inside
  // its top-left corner, or after the title; what follows writes on from there.
  use_colour(rt, {window.colour.fore, window.colour.back});
  const Rect& r = window.rect;
  if (!frame_chars(window.FRAME).empty() && r.bottom >= r.top && r.right >= r.left)
    rt.screen.move_to(r.top + 1 < kRows ? r.top + 1 : r.top,
                      r.left + 1 < kCols ? r.left + 1 : r.left);
  if (shows_label(window))
    rt.screen.move_to(r.top, r.left + 4 + static_cast<int>(window.LBL.size()));
  rt.screen.cursor_on(true);
}

}  // namespace reelix
