#include "platform/printer/device_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <linux/lp.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "codec/charset.h"
#include "platform/platform_error.h"
#include "platform/printer/print_encoding.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::TempDir;

TEST(DevicePrinterTest, RegularFileIsReadyAndGetsEveryJobAppended) {
  TempDir dir;
  testing::write_file(dir / "lpt1.prn", "old\n");
  DevicePrinter printer(dir / "lpt1.prn");
  EXPECT_EQ(printer.status(), kPrinterReady);
  printer.write("ab");
  printer.write("c\r\n\f");
  printer.end_job();
  printer.write("second");
  printer.end_job();
  EXPECT_EQ(testing::read_file(dir / "lpt1.prn"), "old\nabc\r\n\fsecond");
}

TEST(DevicePrinterTest, NewFileInAnExistingFolderIsReadyAndMadeOnTheFirstWrite) {
  TempDir dir;
  DevicePrinter printer(dir / "out.prn");
  EXPECT_EQ(printer.status(), kPrinterReady);
  printer.write("x");
  printer.end_job();
  EXPECT_EQ(testing::read_file(dir / "out.prn"), "x");
}

TEST(DevicePrinterTest, NoUsablePathIsNotReady) {
  TempDir dir;
  for (const std::filesystem::path& p : {dir / "missing" / "out.prn", dir.path()}) {
    DevicePrinter printer(p);
    EXPECT_EQ(printer.status() & 0x10, 0) << p;  // not selected
    EXPECT_NE(printer.status(), kPrinterReady);
  }
  DevicePrinter none{std::filesystem::path{}};
  EXPECT_EQ(none.status(), 0x00);
  EXPECT_THROW(none.write("x"), PlatformError);
  DevicePrinter unwritable(dir / "missing" / "out.prn");
  EXPECT_THROW(unwritable.write("x"), PlatformError);
  // A printer that is not plugged in is not made a file in /dev.
  const std::filesystem::path unplugged = "/dev/reelix-test-no-printer";
  DevicePrinter device(unplugged);
  EXPECT_NE(device.status(), kPrinterReady);
  EXPECT_THROW(device.write("x"), PlatformError);
  EXPECT_FALSE(std::filesystem::exists(unplugged));
}

// A page of a listing with accented titles and a box line, in code page 437 (\232: Ü).
const std::string kPage = "\r\n  Am\x82lie  \232ber alles \xC9\xCD\xBB\r\n\f\r";

TEST(DevicePrinterTest, AFileGetsTextInItsCharacterSet) {
  struct Case {
    const char* codeset;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8", "\r\n  Am\u00E9lie  \u00DCber alles \u2554\u2550\u2557\r\n\f\r"},
      // The C locale's: letters without their accents, box lines drawn in ASCII.
      {"ANSI_X3.4-1968", "\r\n  Amelie  Uber alles +=+\r\n\f\r"},
      {"ISO-8859-1", "\r\n  Am\xE9lie  \334ber alles +=+\r\n\f\r"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    DevicePrinter printer(dir / "list.txt", c.codeset);
    printer.write(kPage.substr(0, 7));  // an accented letter ends one write
    printer.write(kPage.substr(7));
    printer.end_job();
    EXPECT_EQ(testing::read_file(dir / "list.txt"), c.text) << c.codeset;
  }
}

// The far end of a pseudo-terminal stands for the printer: a character device, set
// raw so the line discipline passes every byte as written.
class PtyDevice {
 public:
  PtyDevice() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) return;
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }
  ~PtyDevice() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }
  // What the device received: `size` bytes, and any that follow them at once.
  std::string received(std::size_t size) const {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    char buf[256];
    while (::poll(&p, 1, got.size() < size ? 1000 : 50) == 1) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

TEST(DevicePrinterTest, APrinterDeviceGetsCodePage437AsItIs) {
  PtyDevice device;
  ASSERT_TRUE(device.ok());
  DevicePrinter printer(device.path(), "UTF-8");
  printer.write(kPage);
  printer.end_job();
  EXPECT_EQ(device.received(kPage.size()), kPage);
}

// A title another program wrote with printer commands in it (PCL's ESC E reset, a PJL
// line, a bell, DEL) reaches the printer as question marks; the page's own CR, LF and
// form feeds and its 8-bit letters go as they are. The printer is named by a link.
TEST(DevicePrinterTest, APrinterDeviceGetsNoControlByteButThoseOfThePage) {
  PtyDevice device;
  ASSERT_TRUE(device.ok());
  TempDir dir;
  std::filesystem::create_symlink(device.path(), dir / "lp0");
  DevicePrinter printer(dir / "lp0", "UTF-8");
  const std::string fields =
      "\x1b"
      "E\x1b%-12345X@PJL\a\x7f\x01\t\x1f Am\x82lie";
  printer.write("\r\n 1       " + fields + "\r\n\f\r");
  printer.end_job();
  const std::string expected = "\r\n 1       ?E?%-12345X@PJL????? Am\x82lie\r\n\f\r";
  EXPECT_EQ(device.received(expected.size()), expected);
}

// A link to a file would have the listing appended wherever it points.
TEST(DevicePrinterTest, ALinkToAnythingButADeviceIsRefused) {
  TempDir dir;
  testing::write_file(dir / "target", "kept");
  std::filesystem::create_symlink(dir / "target", dir / "to-file");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  for (const char* link : {"to-file", "dangling"}) {
    DevicePrinter printer(dir / link);
    EXPECT_NE(printer.status(), kPrinterReady) << link;
    EXPECT_THROW(printer.write("listing"), PlatformError) << link;
    printer.end_job();
  }
  EXPECT_EQ(testing::read_file(dir / "target"), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(DevicePrinterTest, TheCharacterSetIsTheUsersLocales) {
  const char* was = std::getenv("LC_ALL");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  struct Case {
    const char* lc_all;
    const char* codeset;
  };
  // A locale that is not installed leaves the C one, as it does for the screen.
  const Case cases[] = {
      {"C.UTF-8", "UTF-8"}, {"C", "ANSI_X3.4-1968"}, {"xx_NOWHERE.UTF-8", "ANSI_X3.4-1968"}};
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.lc_all, 1);
    EXPECT_EQ(user_codeset(), c.codeset) << c.lc_all;
  }
  if (saved)
    ::setenv("LC_ALL", saved->c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

TEST(DevicePrinterTest, StatusRegisterBecomesTheBiosByte) {
  const int ready = LP_PBUSY | LP_PSELECD | LP_PERRORP;
  struct Case {
    int lp;
    bool usb;
    int bios;
  };
  const Case cases[] = {
      {ready, false, 0x90},
      {ready | LP_PACK, false, 0x90},
      {ready & ~LP_PBUSY, false, 0x10},       // busy
      {ready | LP_POUTPA, false, 0xB0},       // paper out
      {ready & ~LP_PSELECD, false, 0x80},     // off line
      {ready & ~LP_PERRORP, false, 0x98},     // error
      {LP_PSELECD | LP_PERRORP, true, 0x90},  // USB reports no busy line
      {LP_PSELECD | LP_PERRORP | LP_POUTPA, true, 0xB0},
  };
  for (const Case& c : cases) EXPECT_EQ(bios_printer_status(c.lp, c.usb), c.bios) << c.lp;
}

}  // namespace
}  // namespace reelix
