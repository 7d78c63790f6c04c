/*
 * Changes the cells and the cursor through put(), set_cells() and set_cursor(), which raise the
 * generation by one only when the new value differs. The other writers go through these, so
 * repeating a write leaves the generation alone.
 */
#include "platform/video_buffer.h"

namespace reelix {

void VideoBuffer::put(int row, int col, Cell cell) {
  if (!on_screen(row, col)) return;
  Cell& c = cells_[index(row, col)];
  if (c == cell) return;
  c = cell;
  ++generation_;
}

void VideoBuffer::put_char(int row, int col, std::uint8_t ch) {
  // at() checks no bounds, so the test must come before it, although put() tests again.
  if (on_screen(row, col)) put(row, col, Cell{ch, at(row, col).attr});
}

void VideoBuffer::put_attr(int row, int col, std::uint8_t attr) {
  if (on_screen(row, col)) put(row, col, Cell{at(row, col).ch, attr});
}

void VideoBuffer::set_cells(const CellImage& image) {
  if (cells_ == image) return;
  cells_ = image;
  ++generation_;
}

void VideoBuffer::set_cursor(const Cursor& cursor) {
  if (cursor_ == cursor) return;
  cursor_ = cursor;
  ++generation_;
}

void VideoBuffer::move_cursor(int row, int col) {
  Cursor c = cursor_;
  c.row = row;
  c.col = col;
  set_cursor(c);
}

void VideoBuffer::show_cursor(bool visible) {
  Cursor c = cursor_;
  c.visible = visible;
  set_cursor(c);
}

std::string VideoBuffer::text(int row, int first_col, int last_col) const {
  std::string s;
  if (row < 0 || row >= kRows) return s;
  // A range from -3 to 2 gives the three bytes of columns 0 to 2.
  for (int c = first_col < 0 ? 0 : first_col; c <= last_col && c < kCols; ++c)
    s.push_back(static_cast<char>(at(row, c).ch));
  return s;
}

std::string VideoBuffer::rows_text(int top, int bottom) const {
  std::string s;
  for (int r = top; r <= bottom; ++r) {
    if (r != top) s.push_back('\n');
    // A row off the screen adds an empty line.
    s += text(r);
  }
  return s;
}

}  // namespace reelix
