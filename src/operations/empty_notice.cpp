#include "operations/empty_notice.h"

#include "devices/sound.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/current_colour.h"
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
  rt.screen.say(9, SAYPOS, MESSG);
  use_colour(rt, {p.RED, p.CYAN});
  rt.screen.say(9, SAYPOS, "0");
  WATE(rt, 0);
  use_colour(rt, {p.RED, p.BLUE});
  rt.screen.cursor_on(true);
}

bool entries_exist(Runtime& rt, const std::string& VAR1) {
  if (!rt.work.bof() || !rt.work.eof()) return true;
  EMPTYDBF(rt, VAR1);
  return false;
}

}  // namespace reelix
