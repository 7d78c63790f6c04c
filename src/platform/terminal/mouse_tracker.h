// MouseTracker: ncurses mouse reports turned into the pointer's cell and the buttons
// held. Motion reports (xterm mode 1003) carry no button bits, so the held buttons are
// remembered from the presses and releases seen.
#pragma once

#include <vector>

#include <cstdint>

#include "platform/console.h"

namespace reelix {

class MouseTracker {
 public:
  // One report: ncurses' button state bits (mmask_t) and the cell it names, as the
  // states it leads to. The position is kept inside the 80 x 25 screen. A click
  // (a press and its release that ncurses folded into one report, as it does when
  // both arrive together) is two states, down then up, so that the program sees the
  // press too.
  std::vector<MouseState> update(std::uint64_t bstate, int row, int col);
  const MouseState& state() const { return state_; }

 private:
  MouseState state_{};
};

}  // namespace reelix
