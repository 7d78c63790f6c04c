// REELIX up to the full-screen interface: the two endings before anything is drawn.
#include "startup/reelix.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

const std::string kSyntaxLines =
    "Syntax: Reelix <parameters separated by space>     \r\n"
    "                                                   \r\n"
    "            /B = Black & white (color disabled)    \r\n"
    "            /S = Sound effects disabled            \r\n"
    "            /F = eliminate Flicker (snow)          \r\n"
    "            /C = if screens not Clearing properly  \r\n"
    "     /DRIVE=D: = Use Reelix database on drive D:   \r\n"
    "                 [substitute drive letter for D]   \r\n";

TEST(ReelixStart, UnknownWordShowsTheSyntaxScreenAndTouchesNothing) {
  testing::TempDir dir;
  HeadlessRig rig(dir.path());
  EXPECT_NE(run_reelix(rig.platform(), {"/X"}), 0);
  EXPECT_EQ(rig.display().console_output(), "\aReelix Parameter Unknown!\r\n" + kSyntaxLines);
  EXPECT_FALSE(rig.display().full_screen());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ReelixStart, UnreachableDriveNamesTheDrive) {
  testing::TempDir dir;
  HeadlessRig rig(dir.path());
  EXPECT_NE(run_reelix(rig.platform(), {"/DRIVE=Q:"}), 0);
  EXPECT_EQ(rig.display().console_output(), "\aDrive Parameter Not Accesible!\r\n" + kSyntaxLines);
}

}  // namespace
}  // namespace reelix
