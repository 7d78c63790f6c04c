// The platform of the runs that leave the terminal alone (--help, --version, --export,
// --import): the drives of REELIX_DRIVES and the system clock; no terminal, sound or
// printer. What would go to the console (the syntax screen) goes to `err`, in UTF-8;
// the screen is never shown.
#pragma once

#include <memory>
#include <ostream>

#include "platform/platform.h"

namespace reelix {

std::unique_ptr<Platform> make_command_platform(std::ostream& err);

}  // namespace reelix
