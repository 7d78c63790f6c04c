/*
 * Assigns every field of the runtime's settings, so nothing set before the call survives it.
 */
#include "services/settings.h"

#include "services/runtime.h"

namespace reelix {

void apply_global_settings(Runtime& rt) {
  Settings& s = rt.settings;
  s.bell = false;
  s.scoreboard = false;
  s.confirm = true;
  s.exact = false;
  s.intensity = true;
  s.escape = false;
  s.break_key = false;
}

}  // namespace reelix
