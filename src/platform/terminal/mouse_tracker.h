// MouseTracker: ncurses mouse reports turned into the pointer's cell and the buttons
// held. Motion reports (xterm mode 1003) carry no button bits, so the held buttons are
// remembered from the presses and releases seen.
#pragma once

#include <cstdint>

#include "platform/console.h"

namespace reelix {

class MouseTracker {
 public:
  // One report: ncurses' button state bits (mmask_t) and the cell it names. The
  // position is kept inside the 80 x 25 screen.
  MouseState update(std::uint64_t bstate, int row, int col);
  const MouseState& state() const { return state_; }

 private:
  MouseState state_{};
};

}  // namespace reelix
