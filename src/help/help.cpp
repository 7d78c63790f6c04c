#include "help/help.h"

#include "devices/cursor.h"
#include "devices/sound.h"
#include "help/help_wait.h"
#include "help/help_window.h"
#include "services/runtime.h"
#include "services/screen_guards.h"

namespace reelix {

void HELP(Runtime& rt, const std::string& CALL_PRG, int /*LINE_NUM*/,
          const std::string& INPUT_VAR) {
  if (CALL_PRG == "HELP") return;
  Proc running(rt.procs, "HELP");

  {
    // Given back in the order opposite to this: the screen, the cursor, the colour.
    const SavedColour colour(rt.screen);
    const SavedCursor cursor(rt);
    const SavedScreen screen(rt.screen);
    WHOOSH(rt, "u");
    draw_help_window(rt, INPUT_VAR);
    wait_for_key_or_click(rt);
  }
  // Work area 1 is the only one, and help never leaves it, so it is still selected.
  WHOOSH(rt, "d");
}

void install_help(Runtime& rt) {
  rt.hooks.help = [](Runtime& r, const std::string& caller, int line, const std::string& topic) {
    HELP(r, caller, line, topic);
  };
}

}  // namespace reelix
