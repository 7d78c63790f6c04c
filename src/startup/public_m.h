// PUBLIC_M: the global settings, the public variables and the palette, the opening
// screen, the catalogue check, and an empty keyboard for the main menu.
// install_hooks fills the Runtime's hooks with the procedures of the layers above.
#pragma once

#include "services/screen.h"

namespace reelix {

struct Runtime;

void PUBLIC_M(Runtime& rt);
void install_hooks(Runtime& rt);

// The main menu loop; on quit puts back the screen found at start and ends the
// program.
[[noreturn]] void main_menu_loop(Runtime& rt, const ScreenImage& DOS_SCRN);

}  // namespace reelix
