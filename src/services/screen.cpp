/*
 * Turns positioned text, frames and scrolls into single-cell writes on the VideoBuffer, which also
 * holds the cursor. Text from say(), frames and blanked cells take the standard colour in force at
 * the call, so a colour change has to come first. Only restore() replaces all cells at once.
 */
#include "services/screen.h"

#include <cmath>

#include "services/frame_cell.h"

namespace reelix {

namespace {
// Floor, not truncation: -0.5 becomes -1, not row or column 0.
int whole(double v) {
  return static_cast<int>(std::floor(v));
}
}  // namespace

void Screen::say(double row, double col, std::string_view text) {
  say_in(row, col, text, standard_);
}

void Screen::say_in(double row, double col, std::string_view text, std::uint8_t attr) {
  int r = whole(row), c = whole(col);
  for (char ch : text) video_.put(r, c++, Cell{static_cast<std::uint8_t>(ch), attr});
  video_.move_cursor(r, c);
}

void Screen::move_to(double row, double col) {
  video_.move_cursor(whole(row), whole(col));
}

void Screen::box(int top, int left, int bottom, int right, std::string_view frame) {
  if (frame.size() < 8 || bottom < top || right < left) return;
  const Rect rect{top, left, bottom, right};
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (const auto ch = frame_cell(frame, rect, {r, c})) video_.put(r, c, Cell{*ch, standard_});
  video_.move_cursor(top + 1 < kRows ? top + 1 : top, left + 1 < kCols ? left + 1 : left);
}

void Screen::scroll(Rect area, int n) {
  auto [top, left, bottom, right] = area;
  // Clipping keeps every row and column read below on the screen.
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom >= kRows) bottom = kRows - 1;
  if (right >= kCols) right = kCols - 1;
  if (bottom < top || right < left) return;
  int height = bottom - top + 1;
  const Cell blank{' ', standard_};
  if (n == 0 || n >= height || -n >= height) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) video_.put(r, c, blank);
    return;
  }
  // Top down, so each source row is read before it is overwritten: on rows 5 to 9 with n = 2, row
  // 5 takes row 7 and rows 8 and 9 go blank.
  if (n > 0) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        video_.put(r, c, r + n <= bottom ? video_.at(r + n, c) : blank);
  } else {
    // Bottom up for the same reason, as n is negative and the source lies above.
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c)
        video_.put(r, c, r + n >= top ? video_.at(r + n, c) : blank);
  }
}

void Screen::restore(const ScreenImage& image, bool with_cursor) {
  video_.set_cells(image.cells);
  if (with_cursor) video_.set_cursor(image.cursor);
}

}  // namespace reelix
