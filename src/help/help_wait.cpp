#include "help/help_wait.h"

#include <optional>

#include "devices/mouse.h"
#include "services/runtime.h"
#include "toolkit/mouse_buttons.h"

namespace reelix {

void wait_for_key_or_click(Runtime& rt) {
  const bool mouse = ISMOUSE(rt) && MRESET(rt) != 0;
  // A button held at the start is the end of the click that asked for help (both
  // buttons rarely come up together); its release is not a click on the window.
  std::optional<ButtonState> before;
  ButtonState held{};
  for (;;) {
    ButtonState now{};
    if (mouse) {
      now = {MLEFT(rt), MRIGHT(rt)};
      if (!before) before = held = now;
    }
    if (rt.keyboard.inkey() != 0) return;
    if (mouse) {
      ButtonEdges edges = button_edges(*before, now);
      if ((edges.left_released && !held.left) || (edges.right_released && !held.right)) return;
      held.left = held.left && now.left;
      held.right = held.right && now.right;
      before = now;
    }
    rt.keyboard.idle();
  }
}

}  // namespace reelix
