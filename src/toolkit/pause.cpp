#include "toolkit/pause.h"

#include <cmath>

#include "devices/sound.h"
#include "services/procedures.h"
#include "services/runtime.h"

namespace reelix {

bool WAITASEC(Runtime& rt, double WAITIME) {
  Proc guard(rt.procs, "WAITASEC");
  // Measured on the steady clock rather than the time of day, which goes back to 0 at
  // midnight and would end such a pause at once or never.
  if (WAITIME > 0) rt.keyboard.pause_ms(std::llround(WAITIME * 1000));
  return true;
}

void whoosh_down_up(Runtime& rt) {
  WHOOSH(rt, "d");
  WAITASEC(rt, 0.08);
  WHOOSH(rt, "u");
}

}  // namespace reelix
