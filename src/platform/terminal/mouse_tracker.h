// MouseTracker: mouse reports turned into the pointer's cell on the 80 x 25 screen and
// the buttons held. Motion reports do not say which buttons are down and an X10
// release names none, so the held buttons are remembered from the presses seen.
#pragma once

#include "platform/console.h"
#include "platform/terminal/input_decoder.h"

namespace reelix {

class MouseTracker {
 public:
  // One report, its cell counted from the screen's top left corner (the terminal's
  // cell less the screen's offset in it). A cell off the screen is kept to its edge,
  // the frame, where no menu has items.
  MouseState update(const MouseReport& m);
  const MouseState& state() const { return state_; }

 private:
  MouseState state_{};
};

}  // namespace reelix
