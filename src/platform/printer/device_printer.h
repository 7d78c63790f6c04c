// DevicePrinter: the printer port over a device or file path. A character device is
// asked for its status with LPGETSTATUS; a regular file, or a new one in an existing
// folder, is always ready and gets the bytes appended. No path: never ready.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/printer_port.h"

namespace reelix {

// The BIOS-style status byte (0x90 ready) of a Linux printer status register.
// USB printers report no busy line, so theirs counts as not busy.
std::uint8_t bios_printer_status(int lp_status, bool usb);

class DevicePrinter : public PrinterPort {
 public:
  explicit DevicePrinter(std::filesystem::path path);
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  std::uint8_t status() override;
  void write(std::string_view bytes) override;
  void end_job() override;
  // A device or file cannot take bytes back: what was written stays.
  void cancel_job() noexcept override;

 private:
  std::filesystem::path path_;
  int fd_ = -1;  // open from the first write of a job to its end
};

}  // namespace reelix
