// Which character of a nine-character frame (corners and sides clockwise from the
// top-left, then the interior fill) goes on a cell of a rectangle: the one shared rule
// of the screen's boxes and the canvas's frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/rect.h"

namespace reelix {

// Nothing for an interior cell of an eight-character frame, which is left as it is.
// `chars` has at least eight characters and `at` lies in `rect`.
inline std::optional<std::uint8_t> frame_cell(std::string_view chars, const Rect& rect, Point at) {
  auto f = [&chars](std::size_t i) { return static_cast<std::uint8_t>(chars[i]); };
  const bool top = at.row == rect.top;
  const bool bottom = at.row == rect.bottom;
  const bool left = at.col == rect.left;
  const bool right = at.col == rect.right;
  if (top) return left ? f(0) : right ? f(2) : f(1);
  if (bottom) return right ? f(4) : left ? f(6) : f(5);
  if (right) return f(3);
  if (left) return f(7);
  if (chars.size() >= 9) return f(8);
  return std::nullopt;
}

}  // namespace reelix
