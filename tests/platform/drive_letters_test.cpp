/*
 * Checks how DOS style names with drive letters become host paths. Each mapped drive has a root
 * folder and a current directory of its own, which change_dir moves and resolve starts from when a
 * name has no leading backslash. The fixture maps C and D to temporary folders, and the last test
 * builds the map from a setting string instead.
 */
#include "platform/drive_letters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Drive numbers count from A as 0. free_bytes counts from 1 and keeps 0 for the current drive,
// hence kD + 1 and kE + 1 below.
constexpr int kC = 2, kD = 3, kE = 4;

class DriveMap : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(d_root.path() / "SUB" / "DEEP");
    drives.map('d', d_root.path());
  }
  // Declared before drives, since members are initialised in order and drives needs the path of
  // c_root.
  TempDir c_root, d_root;
  Drives drives{c_root.path()};
};

TEST_F(DriveMap, CIsTheCurrentDriveAtItsRoot) {
  EXPECT_EQ(drives.current(), kC);
  EXPECT_EQ(drives.resolve("MOVIE.DAT"), c_root.path() / "MOVIE.DAT");
  EXPECT_EQ(drives.resolve("C:MOVIE.DAT"), c_root.path() / "MOVIE.DAT");
  EXPECT_EQ(drives.resolve("c:\\X\\Y.DAT"), c_root.path() / "X" / "Y.DAT");
  EXPECT_EQ(drives.current_dir(kC), "");
}

TEST_F(DriveMap, ANameOnADriveIsInThatDrivesCurrentDirectory) {
  EXPECT_TRUE(drives.change_dir("D:SUB"));
  EXPECT_EQ(drives.current_dir(kD), "SUB");
  EXPECT_EQ(drives.current(), kC);  // changing D's directory does not change drive
  EXPECT_EQ(drives.resolve("D:NAME"), d_root.path() / "SUB" / "NAME");
  EXPECT_EQ(drives.resolve("D:\\NAME"), d_root.path() / "NAME");
  EXPECT_EQ(drives.resolve("NAME"), c_root.path() / "NAME");
  EXPECT_TRUE(drives.change_dir("D:DEEP"));
  EXPECT_EQ(drives.current_dir(kD), "SUB\\DEEP");
  EXPECT_TRUE(drives.change_dir("D:\\"));
  EXPECT_EQ(drives.current_dir(kD), "");
}

TEST_F(DriveMap, DotDotStopsAtTheRoot) {
  ASSERT_TRUE(drives.change_dir("D:\\SUB"));
  // From SUB the first .. reaches the root and the other two have no effect, so X lands directly
  // in D's root.
  EXPECT_EQ(drives.resolve("D:..\\..\\..\\X"), d_root.path() / "X");
  EXPECT_TRUE(drives.change_dir("D:..\\..\\.."));
  EXPECT_EQ(drives.current_dir(kD), "");
}

TEST_F(DriveMap, AMissingDirectoryChangesNothing) {
  ASSERT_TRUE(drives.change_dir("D:SUB"));
  EXPECT_FALSE(drives.change_dir("D:NOWHERE"));
  EXPECT_EQ(drives.current_dir(kD), "SUB");
}

TEST_F(DriveMap, AnUnmappedDriveHasNothing) {
  EXPECT_FALSE(drives.mapped(kE));
  EXPECT_FALSE(drives.resolve("E:X").has_value());
  EXPECT_FALSE(drives.change_dir("E:\\"));
  EXPECT_FALSE(drives.free_bytes(kE + 1).has_value());
  EXPECT_EQ(drives.current_dir(kE), "");
}

TEST_F(DriveMap, FreeBytesAreThoseOfTheMappedFolder) {
  const auto c_free = drives.free_bytes(0);  // 0: the current drive
  ASSERT_TRUE(c_free.has_value());
  EXPECT_GT(*c_free, 0U);
  const std::uint64_t host = fs::space(c_root.path()).available;
  // Both read the same file system moments apart; allow for other writers.
  EXPECT_LT(*c_free > host ? *c_free - host : host - *c_free, 64ULL << 20);
  EXPECT_TRUE(drives.free_bytes(kD + 1).has_value());
}

TEST(DriveSetting, EntriesMapLettersAndMalformedOnesAreSkipped) {
  TempDir a, d;
  // The skipped entries lack an equals sign, a path or a letter, or use a digit as the drive. The
  // lower-case d still maps D, while the entry for c is well formed but has no effect.
  const std::string setting = "A=" + a.path().string() + ",d=" + d.path().string() +
                              ",bad,Q=,=x,7=/tmp,c=" + a.path().string();
  Drives drives = Drives::from_environment(setting.c_str());
  EXPECT_TRUE(drives.mapped(0));
  EXPECT_TRUE(drives.mapped(kD));
  EXPECT_TRUE(drives.mapped(kC));
  EXPECT_FALSE(drives.mapped('Q' - 'A'));
  EXPECT_EQ(drives.resolve("A:MOVIE.DAT"), a.path() / "MOVIE.DAT");
  EXPECT_EQ(drives.resolve("D:MOVIE.DAT"), d.path() / "MOVIE.DAT");
  EXPECT_EQ(drives.resolve("C:X"), fs::current_path() / "X") << "C: is always the start folder";

  Drives none = Drives::from_environment(nullptr);
  EXPECT_FALSE(none.mapped(0));
  EXPECT_TRUE(none.mapped(kC));
}

}  // namespace
}  // namespace reelix
