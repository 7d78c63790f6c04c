#include "platform/terminal/mouse_tracker.h"

#include <curses.h>

#include <algorithm>

#include "platform/video_buffer.h"

namespace reelix {

namespace {
// The button's state after a report, or `held` when the report does not concern it.
// A click (press and release folded by ncurses) leaves the button up.
bool button_after(std::uint64_t bstate, std::uint64_t pressed, std::uint64_t released,
                  std::uint64_t clicks, bool held) {
  if ((bstate & (released | clicks)) != 0) return false;
  if ((bstate & pressed) != 0) return true;
  return held;
}
}  // namespace

MouseState MouseTracker::update(std::uint64_t bstate, int row, int col) {
  state_.row = std::clamp(row, 0, kRows - 1);
  state_.col = std::clamp(col, 0, kCols - 1);
  state_.left =
      button_after(bstate, BUTTON1_PRESSED, BUTTON1_RELEASED,
                   BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, state_.left);
  state_.right =
      button_after(bstate, BUTTON3_PRESSED, BUTTON3_RELEASED,
                   BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, state_.right);
  return state_;
}

}  // namespace reelix
