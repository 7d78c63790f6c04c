#include "services/printer.h"

#include <cmath>
#include <string>

#include "platform/platform_error.h"
#include "services/runtime.h"
#include "storage/fault.h"

namespace reelix {

namespace {
constexpr std::string_view kEject = "\f\r";
constexpr std::string_view kNewLine = "\r\n";

// The text printed moves the head only as its own length does: a line or page break, a
// carriage return or a tab inside a field (one another program wrote) prints as "?".
void append_text(std::string& bytes, std::string_view text) {
  for (char c : text) bytes += c == '\r' || c == '\n' || c == '\f' || c == '\t' ? '?' : c;
}
}  // namespace

bool Printer::ready(Runtime& rt) const {
  PrinterPort* port = rt.platform.printer.get();
  return port != nullptr && port->status() == kPrinterReady;
}

void Printer::name_job(Runtime& rt, std::string_view name) {
  if (PrinterPort* port = rt.platform.printer.get()) port->name_job(name);
}

void Printer::send(Runtime& rt, std::string_view bytes) {
  for (;;) {
    if (ready(rt)) {
      try {
        rt.platform.printer->write(bytes);
        return;
      } catch (const PlatformError&) {
        // A port that cannot take the bytes is a printer that is not ready.
      }
    }
    retry_or_fault(rt);
  }
}

void Printer::retry_or_fault(Runtime& rt) {
  // Output is never dropped: either the hook has the same bytes tried again, or the
  // fault ends the listing.
  if (!rt.hooks.printer_not_ready || !rt.hooks.printer_not_ready(rt))
    throw RuntimeFault(FaultKind::printer, "printer not ready");
}

void Printer::say(Runtime& rt, double row, double col, std::string_view text) {
  const int r = static_cast<int>(std::floor(row));
  const int c = static_cast<int>(std::floor(col));
  if (r < 0 || c < 0)
    throw RuntimeFault(FaultKind::miscellaneous, "print position out of range", "@ SAY");
  std::string bytes;
  int at_row = row_, at_col = col_;
  if (r < at_row) {
    bytes += kEject;
    at_row = at_col = 0;
  }
  if (r > at_row) {
    for (; at_row < r; ++at_row) bytes += kNewLine;
    at_col = 0;
  }
  if (c < at_col) {
    bytes += '\r';
    at_col = 0;
  }
  bytes.append(static_cast<std::size_t>(c - at_col), ' ');
  append_text(bytes, text);
  send(rt, bytes);
  row_ = r;
  col_ = c + static_cast<int>(text.size());
}

void Printer::eject(Runtime& rt) {
  send(rt, kEject);
  row_ = col_ = 0;
}

void Printer::end_job(Runtime& rt) {
  for (;;) {
    PrinterPort* port = rt.platform.printer.get();
    // Without a port there is no job to hand over, so this ends quietly where send() would ask the
    // hook.
    if (port == nullptr) break;
    try {
      port->end_job();
      break;
    } catch (const PlatformError&) {
      retry_or_fault(rt);
    }
  }
  row_ = col_ = 0;
}

void Printer::cancel_job(Runtime& rt) noexcept {
  if (PrinterPort* port = rt.platform.printer.get()) port->cancel_job();
  row_ = col_ = 0;
}

}  // namespace reelix
