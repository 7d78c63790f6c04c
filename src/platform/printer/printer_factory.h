// The terminal platform's printer port, chosen by REELIX_PRINTER: unset or "cups" is
// the system's default CUPS destination, "cups:NAME" that CUPS queue, anything else
// the path of a printer device or of a file the listing is appended to.
#pragma once

#include <memory>
#include <string_view>

#include "platform/printer_port.h"

namespace reelix {

// `setting` is the variable's value; nullptr when it is not set.
std::unique_ptr<PrinterPort> make_printer_port(const char* setting);
std::unique_ptr<PrinterPort> make_printer_port();  // from the environment

}  // namespace reelix
