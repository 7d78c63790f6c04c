#include "platform/printer/printer_factory.h"

#include <cstdlib>

#include "platform/printer/device_printer.h"

namespace reelix {

std::unique_ptr<PrinterPort> make_printer_port() {
  const char* setting = std::getenv("REELIX_PRINTER");
  return std::make_unique<DevicePrinter>(setting != nullptr ? setting : "");
}

}  // namespace reelix
