#include "services/program_end.h"
#include "services/runtime.h"
#include "startup/public_m.h"

namespace reelix {

void main_menu_loop(Runtime& rt, const ScreenImage& DOS_SCRN) {
  rt.screen.cursor_on(true);
  rt.screen.restore(DOS_SCRN);
  rt.screen.set_colour(rt.pub.DOSCOLOR);
  rt.screen.move_to(rt.pub.DOS_ROW, rt.pub.DOS_COL);
  throw ProgramEnd{0, false};
}

}  // namespace reelix
