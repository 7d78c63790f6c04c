// VideoBuffer: the 25 x 80 text screen the program writes to, one code page 437 byte
// and one PC attribute byte per cell, plus the cursor. Procedures write here; the
// terminal backend presents it, tests read it cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace reelix {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Cursor {
  int row = 0;
  int col = 0;
  std::uint8_t start_line = 6;  // scan lines of the cursor shape, as a CGA text cursor
  std::uint8_t end_line = 7;
  bool visible = true;
  bool operator==(const Cursor&) const = default;
};

using CellImage = std::array<Cell, kRows * kCols>;

class VideoBuffer {
 public:
  static bool on_screen(int row, int col) {
    return row >= 0 && row < kRows && col >= 0 && col < kCols;
  }

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  const CellImage& cells() const { return cells_; }
  const Cursor& cursor() const { return cursor_; }

  // Writes outside the screen are dropped, as the text buffer would wrap into nothing.
  void put(int row, int col, Cell cell);
  void put_char(int row, int col, std::uint8_t ch);
  void put_attr(int row, int col, std::uint8_t attr);
  void set_cells(const CellImage& image);
  void set_cursor(const Cursor& cursor);
  void move_cursor(int row, int col);
  void show_cursor(bool visible);

  // Changes with every write that alters a cell or the cursor; presenters and the
  // headless spin check compare it.
  std::uint64_t generation() const { return generation_; }

  // Test and diagnostic views: the bytes of a row range (columns inclusive), and one
  // row's text with trailing blanks kept.
  std::string text(int row, int first_col = 0, int last_col = kCols - 1) const;
  std::string rows_text(int top, int bottom) const;  // rows joined by '\n'

 private:
  static std::size_t index(int row, int col) { return static_cast<std::size_t>(row * kCols + col); }
  CellImage cells_{};
  Cursor cursor_{};
  std::uint64_t generation_ = 0;
};

}  // namespace reelix
