/*
 * Picks the device on each call, so a switch takes effect at the next write.
 */
#include "services/output.h"

#include "services/runtime.h"

namespace reelix {

void say_on_device(Runtime& rt, double row, double col, std::string_view text) {
  if (rt.printer.to_printer()) {
    rt.printer.say(rt, row, col, text);
  } else {
    rt.screen.say(row, col, text);
  }
}

}  // namespace reelix
