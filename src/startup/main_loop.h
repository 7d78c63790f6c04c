// The main menu loop: each pass redraws the status box, shows the main menu, runs the
// choice (or re-indexes) and closes the table; "Quit to DOS" puts back the screen
// found at start and ends the program.
#pragma once

#include "services/screen.h"

namespace reelix {

struct Runtime;

[[noreturn]] void main_menu_loop(Runtime& rt, const ScreenImage& DOS_SCRN);

}  // namespace reelix
