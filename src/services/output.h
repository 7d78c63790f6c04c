// Positioned output to the current device: the screen, or the printer once output
// has been switched to it (Printer::to_printer). Listings write through here so the
// same code prints and shows.
#pragma once

#include <string_view>

namespace reelix {

struct Runtime;

void say_on_device(Runtime& rt, double row, double col, std::string_view text);

}  // namespace reelix
