// The terminal platform's printer port: the device or file named by REELIX_PRINTER,
// or, without the setting, a port that is never ready.
#pragma once

#include <memory>

#include "platform/printer_port.h"

namespace reelix {

std::unique_ptr<PrinterPort> make_printer_port();

}  // namespace reelix
