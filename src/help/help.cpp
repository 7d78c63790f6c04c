#include "help/help.h"

#include <cstdint>

#include "devices/colour_string.h"
#include "devices/cursor.h"
#include "devices/sound.h"
#include "help/help_wait.h"
#include "help/help_window.h"
#include "services/runtime.h"

namespace reelix {

namespace {

// The colour as the screen holds it: its text and both attributes, since a colour of
// one pair leaves the enhanced colour as an earlier one set it.
struct SavedColour {
  std::string text;
  std::uint8_t standard;
  std::uint8_t enhanced;
};

SavedColour save_colour(const Runtime& rt) {
  return {rt.screen.colour(), rt.screen.standard(), rt.screen.enhanced()};
}

void restore_colour(Runtime& rt, const SavedColour& c) {
  rt.screen.set_colour(attribute_colour_string(c.standard) + "," +
                       attribute_colour_string(c.enhanced));
  rt.screen.set_colour(c.text);
}

}  // namespace

void HELP(Runtime& rt, const std::string& CALL_PRG, int /*LINE_NUM*/,
          const std::string& INPUT_VAR) {
  if (CALL_PRG == "HELP") return;
  Proc running(rt.procs, "HELP");

  const SavedColour colour = save_colour(rt);
  const double cursor = SAVECURS(rt);
  const ScreenImage screen = rt.screen.save();
  WHOOSH(rt, "u");

  draw_help_window(rt, INPUT_VAR);
  wait_for_key_or_click(rt);

  // Work area 1 is the only one, and help never leaves it, so it is still selected.
  rt.screen.restore(screen);
  RESTCURS(rt, cursor);
  restore_colour(rt, colour);
  WHOOSH(rt, "d");
}

void install_help(Runtime& rt) {
  rt.hooks.help = [](Runtime& r, const std::string& caller, int line, const std::string& topic) {
    HELP(r, caller, line, topic);
  };
}

}  // namespace reelix
