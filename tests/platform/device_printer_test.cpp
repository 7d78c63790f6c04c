#include "platform/printer/device_printer.h"

#include <gtest/gtest.h>

#include <linux/lp.h>

#include "platform/platform_error.h"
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
