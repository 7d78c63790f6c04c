#include "toolkit/key_wait.h"

#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/mouse_buttons.h"

namespace reelix {

bool WATE(Runtime& rt, int W_KEY) {
  Proc guard(rt.procs, "WATE");
  // A mouse of its own: the public MOUSE stays as the menus set it.
  const bool mouse = ISMOUSE(rt) && MRESET(rt) != 0;
  if (mouse) MRESET(rt);

  ButtonState before;
  bool result = true;
  for (;;) {
    ButtonState now;
    if (mouse) {
      now.left = MLEFT(rt);
      now.right = MRIGHT(rt);
    }
    const int k = rt.keyboard.inkey();
    const ButtonEdges edge = button_edges(before, now);
    before = now;

    if (k == key::f1 || edge.both_released) {
      if (rt.hooks.help) rt.hooks.help(rt, "WATE", 0, W_KEY == 1 ? "ANYKEY" : "ONEKEY");
      continue;
    }
    if (edge.left_released) break;
    if (edge.right_released || k == 'Q' || k == 'q') {
      result = false;
      break;
    }
    if (k != 0) break;
    rt.keyboard.idle();
  }

  if (mouse) {
    MHIDE(rt);
    MRESET(rt);
  }
  return result;
}

}  // namespace reelix
