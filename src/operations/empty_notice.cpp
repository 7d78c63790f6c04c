/*
 * Tests whether the open catalogue has entries and, if not, shows a boxed notice that hides the
 * cursor until it is dismissed.
 */
#include "operations/empty_notice.h"

#include "devices/sound.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/key_wait.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

void EMPTYDBF(Runtime& rt, const std::string& VAR1) {
  Proc guard(rt.procs, "EMPTYDBF");
  const Palette& p = rt.pub.colours;
  BEEP(rt, 2);
  DWINDOW(rt, {.rect = {8, 21, 10, 58},
               .FRAME = 1,
               .colour = {rt.pub.colours.BLACK, rt.pub.colours.CYAN},
               .SHADOW = 2});
  rt.screen.cursor_on(false);
  const std::string MESSG = "0 Entries Exist to " + VAR1;
  const int SAYPOS = CENTER(MESSG);
  rt.screen.say_in(9, SAYPOS, MESSG, {p.BLACK, p.CYAN});
  // Overprints the first character of the centred message, so MESSG has to begin with the zero.
  rt.screen.say_in(9, SAYPOS, "0", {p.RED, p.CYAN});
  WATE(rt, 0);
  rt.screen.cursor_on(true);
}

bool entries_exist(Runtime& rt, const std::string& VAR1) {
  // Empty means bof and eof hold together; one of them alone still counts as having entries.
  if (!rt.work.bof() || !rt.work.eof()) return true;
  EMPTYDBF(rt, VAR1);
  return false;
}

}  // namespace reelix
