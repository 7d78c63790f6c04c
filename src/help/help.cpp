#include "help/help.h"

#include "devices/cursor.h"
#include "devices/sound.h"
#include "help/help_wait.h"
#include "help/help_window.h"
#include "services/runtime.h"

namespace reelix {

void HELP(Runtime& rt, const std::string& CALL_PRG, int /*LINE_NUM*/,
          const std::string& INPUT_VAR) {
  if (CALL_PRG == "HELP") return;
  Proc running(rt.procs, "HELP");

  // Both attributes: a colour of one pair leaves the enhanced colour as an earlier one
  // set it.
  const Colour colour = rt.screen.colour();
  const double cursor = SAVECURS(rt);
  const ScreenImage screen = rt.screen.save();
  WHOOSH(rt, "u");

  draw_help_window(rt, INPUT_VAR);
  wait_for_key_or_click(rt);

  // Work area 1 is the only one, and help never leaves it, so it is still selected.
  rt.screen.restore(screen);
  RESTCURS(rt, cursor);
  rt.screen.set_colour(colour);
  WHOOSH(rt, "d");
}

void install_help(Runtime& rt) {
  rt.hooks.help = [](Runtime& r, const std::string& caller, int line, const std::string& topic) {
    HELP(r, caller, line, topic);
  };
}

}  // namespace reelix
