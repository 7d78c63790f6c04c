/*
 * Keeps the guard from show_looked_up until the key wait is over, then turns the cursor, which
 * that helper hid, back on.
 */
#include "operations/view_entry.h"

#include "operations/entry_screen.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/key_wait.h"

namespace reelix {

void DSP_INFO(Runtime& rt) {
  Proc guard(rt.procs, "DSP_INFO");
  const Palette& p = rt.pub.colours;
  const OpenCatalogue catalogue = show_looked_up(rt, "View");
  if (!catalogue) return;
  rt.screen.say_in(22, 24, "Press any key to Return to Menu", {p.WHITE, p.BLUE});
  WATE(rt, 0);
  rt.screen.cursor_on(true);
}

}  // namespace reelix
