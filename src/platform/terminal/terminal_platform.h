// The platform users run: the real terminal (ncursesw) as Display and Console, the
// steady system clock, a silent speaker, the drives from REELIX_DRIVES and the
// printer chosen by REELIX_PRINTER.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace reelix {

// Sets LC_CTYPE from the environment (the terminal's character set) and installs the
// SIGHUP, SIGTERM and SIGWINCH handlers; the terminal itself is taken over only by
// start_full_screen().
std::unique_ptr<Platform> make_terminal_platform();

}  // namespace reelix
