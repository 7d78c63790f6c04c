#include "toolkit/key_wait.h"

#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/input_step.h"

namespace reelix {

bool WATE(Runtime& rt, int W_KEY) {
  Proc guard(rt.procs, "WATE");
  // A mouse of its own: the public MOUSE stays as the menus set it.
  InputStep input(rt, "WATE");
  const std::string topic = W_KEY == 1 ? "ANYKEY" : "ONEKEY";
  for (;;) {
    const InputPass in = input.next(topic);
    if (in.help) continue;
    if (in.click) return true;
    if (in.right_click || in.key == 'Q' || in.key == 'q') return false;
    if (in.key != 0) return true;
    rt.keyboard.idle();
  }
}

}  // namespace reelix
