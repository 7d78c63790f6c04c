// REELIX up to the full-screen interface: the two endings before anything is drawn.
#include "startup/reelix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <string>

#include "startup/start_messages.h"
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

// The soft limit on descriptors that leaves exactly `free` of them unused.
rlim_t limit_leaving(int free) {
  std::set<int> open;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    open.insert(std::stoi(e.path().filename().string()));
  // The listing's own descriptor is closed again by now.
  std::erase_if(open, [](int fd) { return fcntl(fd, F_GETFD) == -1; });
  rlim_t limit = 0;
  for (int unused = 0; unused < free || open.contains(static_cast<int>(limit)); ++limit)
    if (!open.contains(static_cast<int>(limit))) ++unused;
  return limit;
}

// The check counts what the program holds at its peak beyond what is open already:
// the table, its four indexes, the new file of a pack or rebuild and the folder it
// flushes. Four free handles, the original's count, are not enough.
TEST(ReelixStart, TheHandleCheckAsksForWhatTheCatalogueNeeds) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  auto check_with = [&](int free) {
    rlimit lowered = saved;
    lowered.rlim_cur = limit_leaving(free);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    bool enough = enough_file_handles();
    setrlimit(RLIMIT_NOFILE, &saved);
    return enough;
  };
  EXPECT_FALSE(check_with(4));
  EXPECT_FALSE(check_with(6));
  EXPECT_TRUE(check_with(7));
}

}  // namespace
}  // namespace reelix
