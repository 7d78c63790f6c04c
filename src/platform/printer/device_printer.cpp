#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "codec/charset.h"
#include "platform/platform_error.h"

namespace reelix {

namespace {

// Status register bits (linux/lp.h) and the BIOS status byte they become.
constexpr int kBusyLineHigh = LP_PBUSY;  // set: not busy
constexpr int kPaperOut = LP_POUTPA;
constexpr int kSelected = LP_PSELECD;
constexpr int kNoError = LP_PERRORP;  // set: no error
constexpr std::uint8_t kBiosNotBusy = 0x80;
constexpr std::uint8_t kBiosPaperOut = 0x20;
constexpr std::uint8_t kBiosSelected = 0x10;
constexpr std::uint8_t kBiosError = 0x08;
constexpr unsigned kUsbPrinterMajor = 180;  // usblp: its status has no busy line
constexpr std::uint8_t kNotReady = 0x00;    // not selected

std::uint8_t device_status(const std::filesystem::path& path, const struct stat& st) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNotReady;
  int lp = 0;
  int rc = ::ioctl(fd, LPGETSTATUS, &lp);
  ::close(fd);
  if (rc != 0) return kNotReady;
  return bios_printer_status(lp, major(st.st_rdev) == kUsbPrinterMajor);
}

// A link may lead to a printer device only: one to a file would let the listing be
// appended wherever the link points.
bool is_link_to_other_than_device(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  return ::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode);
}

// Devices live in /dev: a name there that is missing is a printer not plugged in, never
// a file to make.
bool names_a_device(const std::filesystem::path& path) {
  return path.lexically_normal().string().starts_with("/dev/");
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  throw PlatformError(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

// The error line is active low, so a clear bit sets the BIOS error flag. For example, selected, no
// error and not busy (0x98) gives 0x90, while 0 from a USB printer gives 0x88.
std::uint8_t bios_printer_status(int lp_status, bool usb) {
  std::uint8_t s = 0;
  if (usb || (lp_status & kBusyLineHigh) != 0) s |= kBiosNotBusy;
  if ((lp_status & kPaperOut) != 0) s |= kBiosPaperOut;
  if ((lp_status & kSelected) != 0) s |= kBiosSelected;
  if ((lp_status & kNoError) == 0) s |= kBiosError;
  return s;
}

DevicePrinter::DevicePrinter(std::filesystem::path path)
    : DevicePrinter(std::move(path), user_codeset()) {}

DevicePrinter::DevicePrinter(std::filesystem::path path, std::string_view file_codeset)
    : path_(std::move(path)), file_text_(PrintEncoding::for_codeset(file_codeset)) {}

DevicePrinter::~DevicePrinter() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint8_t DevicePrinter::status() {
  if (path_.empty() || is_link_to_other_than_device(path_)) return kNotReady;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode)) return device_status(path_, st);
    return S_ISREG(st.st_mode) ? kPrinterReady : kNotReady;
  }
  // A file not made yet is ready when its folder is there to hold it.
  if (names_a_device(path_)) return kNotReady;
  std::error_code ec;
  std::filesystem::path folder = path_.parent_path();
  if (folder.empty()) folder = ".";
  return std::filesystem::is_directory(folder, ec) ? kPrinterReady : kNotReady;
}

void DevicePrinter::write(std::string_view bytes) {
  if (path_.empty()) throw PlatformError("no printer is set up (REELIX_PRINTER)");
  if (fd_ < 0) {
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | (names_a_device(path_) ? 0 : O_CREAT);
    // Opened as it is found, so a link put in place after any check is still seen.
    fd_ = ::open(path_.c_str(), flags | O_NOFOLLOW, 0644);
    const bool link = fd_ < 0 && errno == ELOOP;
    if (link) fd_ = ::open(path_.c_str(), flags & ~O_CREAT);
    if (fd_ < 0) fail("cannot open the printer", path_);
    // Known only once open: a path that was not there is a new regular file now.
    struct stat st {};
    device_ = ::fstat(fd_, &st) == 0 && S_ISCHR(st.st_mode);
    if (link && !device_) {
      cancel_job();
      throw PlatformError("the printer " + path_.string() +
                          " is a symbolic link to something other than a printer device");
    }
  }
  const std::string text = (device_ ? device_text_ : file_text_).encode(bytes);
  std::string_view out = text;
  while (!out.empty()) {
    ssize_t n = ::write(fd_, out.data(), out.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write to the printer", path_);
    }
    out.remove_prefix(static_cast<std::size_t>(n));
  }
}

void DevicePrinter::end_job() {
  if (fd_ < 0) return;
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0 && errno != EINTR) fail("cannot finish the job on the printer", path_);
}

void DevicePrinter::cancel_job() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace reelix
