/*
 * Turns a setting into a CUPS or device port; the overload without arguments passes the
 * environment's value through the same choice.
 */
#include "platform/printer/printer_factory.h"

#include <cstdlib>
#include <string>

#include "platform/printer/cups_printer.h"
#include "platform/printer/device_printer.h"

namespace reelix {

std::unique_ptr<PrinterPort> make_printer_port(const char* setting) {
  const std::string_view s = setting != nullptr ? setting : "cups";
  constexpr std::string_view kCups = "cups";
  constexpr std::string_view kNamedQueue = "cups:";
  if (s == kCups) return std::make_unique<CupsPrinter>("");
  // "cups:office" gives the queue "office"; "cups:" alone gives the empty name, the same as plain
  // "cups".
  if (s.starts_with(kNamedQueue))
    return std::make_unique<CupsPrinter>(std::string(s.substr(kNamedQueue.size())));
  return std::make_unique<DevicePrinter>(std::string(s));
}

std::unique_ptr<PrinterPort> make_printer_port() {
  return make_printer_port(std::getenv("REELIX_PRINTER"));
}

}  // namespace reelix
