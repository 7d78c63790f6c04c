#include "devices/video.h"

#include <cstdint>
#include <cstdlib>

#include "devices/colour_string.h"
#include "services/rect.h"
#include "services/runtime.h"

namespace reelix {

namespace {

// Moves the rectangle's contents by `by` cells (rows down, columns right); cells left
// behind become blanks in `fill`. A shift as large as the rectangle blanks all of it.
void shift(VideoBuffer& video, const Rect& rect, Point by, std::uint8_t fill) {
  const int dr = by.row;
  const int dc = by.col;
  const Cell blank{' ', fill};
  const bool clear_all = std::abs(dr) >= rect.height() || std::abs(dc) >= rect.width();
  // Walk against the direction of the move so every cell is read before it is written.
  const bool rows_up = dr <= 0;
  const bool cols_left = dc <= 0;
  for (int i = 0; i < rect.height(); ++i) {
    int r = rows_up ? rect.top + i : rect.bottom - i;
    for (int j = 0; j < rect.width(); ++j) {
      int c = cols_left ? rect.left + j : rect.right - j;
      int from_r = r - dr;
      int from_c = c - dc;
      bool inside = !clear_all && from_r >= rect.top && from_r <= rect.bottom &&
                    from_c >= rect.left && from_c <= rect.right;
      video.put(r, c, inside ? video.at(from_r, from_c) : blank);
    }
  }
}

}  // namespace

void VSCROLL(Runtime& rt, int top, int left, int bottom, int right, int count,
             std::string_view direction, std::optional<std::string_view> colour) {
  // The original took each number's low byte.
  auto low = [](int v) { return v & 0xFF; };
  Rect rect{low(top), low(left), low(bottom), low(right)};
  if (!rect.valid()) return;
  VideoBuffer& video = rt.screen.video();
  std::uint8_t fill = video.at(rect.top, rect.left).attr;
  if (colour) {
    auto attr = colour_string_attribute(*colour);
    if (!attr) return;
    fill = *attr;
  }
  if (direction.size() != 1) return;
  const int n = low(count);
  // Count 0 blanks the rectangle; so does a count past its size.
  const int lines = n == 0 ? rect.height() : n;
  const int cols = n == 0 ? rect.width() : n;
  switch (direction[0]) {
    case 'u':
    case 'U':
      shift(video, rect, {-lines, 0}, fill);
      break;
    case 'd':
    case 'D':
      shift(video, rect, {lines, 0}, fill);
      break;
    case 'l':
    case 'L':
      shift(video, rect, {0, -cols}, fill);
      break;
    case 'r':
    case 'R':
      shift(video, rect, {0, cols}, fill);
      break;
    default:
      break;
  }
}

}  // namespace reelix
