// PrinterPort: the printer as the program sees the first parallel port: a status byte
// (0x90 = not busy, selected, no error) and a byte stream. end_job() hands what was
// written so far to the printer as one job; cancel_job() drops it, leaving nothing
// half-sent behind where the printer can take a job back.
#pragma once

#include <cstdint>
#include <string_view>

namespace reelix {

inline constexpr std::uint8_t kPrinterReady = 0x90;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual std::uint8_t status() = 0;
  // What the next job is called where the printer lists its jobs (a job already begun
  // keeps its name); a port whose jobs have no names takes no notice.
  virtual void name_job(std::string_view /*name*/) {}
  // Throws PlatformError when the bytes cannot be handed on.
  virtual void write(std::string_view bytes) = 0;
  // Throws PlatformError when the job cannot be finished; calling it again retries.
  virtual void end_job() = 0;
  virtual void cancel_job() noexcept = 0;
};

}  // namespace reelix
