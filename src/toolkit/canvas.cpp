/*
 * Writes cells straight into the video buffer, turning the colour pair of each call into one
 * attribute before the loop. fill and recolour clip their rectangle first through on_screen, while
 * text and frame hand over positions unclipped.
 */
#include "toolkit/canvas.h"

#include <algorithm>
#include <cstdint>

#include "services/frame_cell.h"

namespace reelix {

namespace {

// The part of `rect` on the screen; empty (bottom < top) when none is.
Rect on_screen(const Rect& rect) {
  // Clipping can invert the rectangle, and then the callers' loops run no times: rows -3 to -1
  // become 0 to -1. Off to one side it is the columns that invert.
  return {std::max(rect.top, 0), std::max(rect.left, 0), std::min(rect.bottom, kRows - 1),
          std::min(rect.right, kCols - 1)};
}

}  // namespace

void Canvas::text(int row, int col, std::string_view s, ColourPair pair) {
  const std::uint8_t attr = pair.attribute();
  for (char ch : s) video_.put(row, col++, Cell{static_cast<std::uint8_t>(ch), attr});
}

void Canvas::frame(const Rect& rect, std::string_view chars, ColourPair pair) {
  // Eight characters are the least a border needs; too few, or an inverted rectangle, draws
  // nothing.
  if (chars.size() < 8 || rect.bottom < rect.top || rect.right < rect.left) return;
  const std::uint8_t attr = pair.attribute();
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right; ++c)
      if (const auto ch = frame_cell(chars, rect, {r, c})) video_.put(r, c, Cell{*ch, attr});
}

void Canvas::fill(const Rect& rect, ColourPair pair) {
  const Rect area = on_screen(rect);
  const Cell blank{' ', pair.attribute()};
  for (int r = area.top; r <= area.bottom; ++r)
    for (int c = area.left; c <= area.right; ++c) video_.put(r, c, blank);
}

void Canvas::recolour(const Rect& rect, ColourPair pair) {
  const Rect area = on_screen(rect);
  const std::uint8_t attr = pair.attribute();
  for (int r = area.top; r <= area.bottom; ++r)
    for (int c = area.left; c <= area.right; ++c) video_.put_attr(r, c, attr);
}

}  // namespace reelix
