#include "platform/terminal/mouse_tracker.h"

#include <curses.h>

#include <algorithm>

#include "platform/video_buffer.h"

namespace reelix {

namespace {

struct Button {
  std::uint64_t pressed, released, clicks;
};
constexpr Button kLeft{BUTTON1_PRESSED, BUTTON1_RELEASED,
                       BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED};
constexpr Button kRight{BUTTON3_PRESSED, BUTTON3_RELEASED,
                        BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED};

// The button's state after a report, or `held` when the report does not concern it.
bool button_after(std::uint64_t bstate, const Button& b, bool held) {
  if ((bstate & (b.released | b.clicks)) != 0) return false;
  if ((bstate & b.pressed) != 0) return true;
  return held;
}

}  // namespace

std::vector<MouseState> MouseTracker::update(std::uint64_t bstate, int row, int col) {
  state_.row = std::clamp(row, 0, kRows - 1);
  state_.col = std::clamp(col, 0, kCols - 1);
  std::vector<MouseState> states;
  const bool left_click = (bstate & kLeft.clicks) != 0;
  const bool right_click = (bstate & kRight.clicks) != 0;
  if (left_click || right_click) {
    MouseState down = state_;
    down.left = down.left || left_click;
    down.right = down.right || right_click;
    states.push_back(down);
  }
  state_.left = button_after(bstate, kLeft, state_.left);
  state_.right = button_after(bstate, kRight, state_.right);
  states.push_back(state_);
  return states;
}

}  // namespace reelix
