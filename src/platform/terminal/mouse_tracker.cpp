/*
 * Folds each report into one remembered state: the cell is clamped first, then a press sets and a
 * release clears the held flags.
 */
#include "platform/terminal/mouse_tracker.h"

#include <algorithm>

#include "platform/video_buffer.h"

namespace reelix {

MouseState MouseTracker::update(const MouseReport& m) {
  state_.row = std::clamp(m.row, 0, kRows - 1);
  state_.col = std::clamp(m.col, 0, kCols - 1);
  constexpr int kLeft = 1, kRight = 3, kUnnamed = 0;
  if (m.action == MouseReport::Action::press) {
    if (m.button == kLeft) state_.left = true;
    if (m.button == kRight) state_.right = true;
  } else if (m.action == MouseReport::Action::release) {
    // An unnamed release clears both flags, even if only one button came up.
    if (m.button == kLeft || m.button == kUnnamed) state_.left = false;
    if (m.button == kRight || m.button == kUnnamed) state_.right = false;
  }
  return state_;
}

}  // namespace reelix
