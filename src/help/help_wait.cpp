#include "help/help_wait.h"

#include "services/runtime.h"
#include "toolkit/input_step.h"

namespace reelix {

void wait_for_key_or_click(Runtime& rt) {
  // No help routing: inside help, F1 is any key. A button held at the start is the end
  // of the click that asked for help; its release is not a click on the window.
  InputStep input(rt, "");
  input.ignore_held_buttons();
  for (;;) {
    const InputPass in = input.next();
    if (in.key != 0 || in.click || in.right_click) return;
    rt.keyboard.idle();
  }
}

}  // namespace reelix
