/*
 * Prepares the state the main menu starts from and connects the error, help and beep hooks. The
 * palette is set before COVER, which draws with it.
 */
#include "startup/public_m.h"

#include "devices/sound.h"
#include "devices/video.h"
#include "errors/handlers.h"
#include "help/help.h"
#include "services/runtime.h"
#include "startup/catalogue_check.h"
#include "startup/opening_screen.h"
#include "toolkit/palette.h"

namespace reelix {

void PUBLIC_M(Runtime& rt) {
  Proc proc(rt.procs, "PUBLIC_M");
  rt.work.close_all();
  apply_global_settings(rt);
  rt.screen.set_colour({code::W, code::N});
  for (int n = 2; n <= 10; ++n) rt.keyboard.set_function_key_text(n, "");
  rt.pub.VER = "v" REELIX_VERSION;
  rt.pub.HELPON = false;
  if (rt.pub.FLICKER) SNOW(rt, false);
  set_palette(rt);

  rt.screen.cursor_on(false);
  COVER(rt);
  // COVER leaves the cursor on, so it is hidden again for the catalogue check.
  rt.screen.cursor_on(false);
  check_catalogue_files(rt);

  WHOOSH(rt, "d");
  // Drops keys typed during the opening, which the menu would otherwise take as choices.
  rt.keyboard.flush();
}

void install_hooks(Runtime& rt) {
  install_error_hooks(rt);
  install_help(rt);
  // A typed character no input can take: the refusal beep.
  rt.hooks.refused_character = [](Runtime& r) { BEEP(r, 2); };
}

}  // namespace reelix
