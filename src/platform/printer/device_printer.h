// DevicePrinter: the printer port over a device or file path. A character device is
// asked for its status with LPGETSTATUS and gets code page 437, the printers' own, with
// no control byte but CR, LF and FF; a regular file, or a new one in an existing folder,
// is always ready and gets the text appended in the user's character set, to be read as
// text. No path, a name in /dev that is not there, or a symbolic link that does not
// lead to a device: never ready.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/printer/print_encoding.h"
#include "platform/printer_port.h"

namespace reelix {

// The BIOS-style status byte (0x90 ready) of a Linux printer status register.
// USB printers report no busy line, so theirs counts as not busy.
std::uint8_t bios_printer_status(int lp_status, bool usb);

class DevicePrinter : public PrinterPort {
 public:
  // A file's text is in the user's locale's character set, or in `file_codeset`
  // (a name as nl_langinfo(CODESET) gives it).
  explicit DevicePrinter(std::filesystem::path path);
  DevicePrinter(std::filesystem::path path, std::string_view file_codeset);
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
  PrintEncoding file_text_;
  PrintEncoding device_text_ = PrintEncoding::printer_device();
  int fd_ = -1;          // open from the first write of a job to its end
  bool device_ = false;  // what fd_ is open on: a device takes the bytes as they are
};

}  // namespace reelix
