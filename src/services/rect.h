// Rect: a rectangle of screen cells, rows and columns inclusive, the one way every
// window, area and region is written; Point: one cell. valid() tells a rectangle that
// lies on the 25 x 80 screen the right way up.
#pragma once

#include "platform/video_buffer.h"

namespace reelix {

struct Point {
  int row = 0;
  int col = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  constexpr bool valid() const {
    return top >= 0 && left >= 0 && bottom < kRows && right < kCols && bottom >= top &&
           right >= left;
  }
  constexpr int height() const { return bottom - top + 1; }
  constexpr int width() const { return right - left + 1; }
  constexpr bool contains(Point p) const {
    return p.row >= top && p.row <= bottom && p.col >= left && p.col <= right;
  }
  // The same rectangle moved by `rows` down and `cols` right.
  constexpr Rect moved(Point by) const {
    return {top + by.row, left + by.col, bottom + by.row, right + by.col};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace reelix
