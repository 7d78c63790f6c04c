/*
 * Checks the drive queries against temporary folders that stand for drives. Drives are numbered
 * from 0 for A, so B is 1 and C is 2, and each keeps a current directory of its own, which is what
 * most of the checks watch.
 */
#include "devices/drive_routines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;
using testing::TempDir;

// Drive C is the fixture's folder with its current directory in SUB; drive B has
// its own folder with B's current directory in X.
struct TwoDrives {
  HeadlessRuntime h;
  TempDir b;
  TwoDrives() {
    std::filesystem::create_directory(h.dir / "SUB");
    std::filesystem::create_directory(b / "X");
    testing::write_file(h.dir / "FILE.TXT", "x");
    Drives& d = h.rt.platform.drives;
    d.map('B', b.path());
    EXPECT_TRUE(d.change_dir("SUB"));
    // Changes B's directory only; C stays the current drive.
    EXPECT_TRUE(d.change_dir("B:\\X"));
  }
  Drives& drives() { return h.rt.platform.drives; }
};

TEST(DrivesTest, CurrentDriveNumberAndLetter) {
  HeadlessRuntime h;
  EXPECT_EQ(CUR_DRV(h.rt), 2);
  EXPECT_EQ(DRIVE(h.rt), "C");
}

TEST(DrivesTest, CurrentDrivesRootIsADirectoryAndItsDirectoryStays) {
  TwoDrives t;
  EXPECT_TRUE(ISDIR(t.h.rt, "C:\\"));
  EXPECT_TRUE(ISDIR(t.h.rt, "\\SUB"));
  EXPECT_EQ(t.drives().current_dir(2), "SUB");
  EXPECT_EQ(t.drives().current_dir(1), "X");
}

// The query leaves B at its root instead of in X, while the current drive and its directory are
// untouched.
TEST(DrivesTest, AnotherDrivesRootIsLeftAsThatDrivesDirectory) {
  TwoDrives t;
  EXPECT_TRUE(ISDIR(t.h.rt, "B:\\"));
  EXPECT_EQ(t.drives().current_dir(1), "");
  EXPECT_EQ(CUR_DRV(t.h.rt), 2);
  EXPECT_EQ(t.drives().current_dir(2), "SUB");
}

TEST(DrivesTest, MissingFilesUnmappedAndUnreachableGiveFalseAndChangeNothing) {
  TwoDrives t;
  TempDir gone;
  // D is mapped to a folder that was not created, whereas Q has no mapping. FILE.TXT exists but is
  // no directory.
  t.drives().map('D', gone / "not-there");
  for (const char* path : {"C:\\NOPE", "\\FILE.TXT", "B:\\X\\NOPE", "Q:\\", "D:\\", ""}) {
    EXPECT_FALSE(ISDIR(t.h.rt, path)) << path;
    EXPECT_EQ(t.drives().current_dir(2), "SUB") << path;
    EXPECT_EQ(t.drives().current_dir(1), "X") << path;
  }
}

}  // namespace
}  // namespace reelix
