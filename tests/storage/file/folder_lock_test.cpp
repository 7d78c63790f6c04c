// The folder lock: one copy of the program at a time, on a lock file no one else can
// hold against the owner.
#include "storage/file/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "storage/fault.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

mode_t lstat_mode(const std::filesystem::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

void expect_in_use(const std::filesystem::path& folder) {
  try {
    FolderLock::take(folder, "C:MOVIE.DAT");
    ADD_FAILURE() << "a second copy took the catalogue";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "catalogue in use");
    EXPECT_EQ(e.cause, FaultCause::in_use);
  }
}

TEST(FolderLock, ALockOnTheFolderItselfDoesNotKeepTheOwnerOutButASecondCopyIs) {
  TempDir dir;
  // What any user who may read the folder can take.
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
  {
    const FolderLock held = FolderLock::take(dir.path(), "C:MOVIE.DAT");
    EXPECT_TRUE(held.held());
    const auto lock_file = dir / std::string(FolderLock::file_name);
    EXPECT_EQ(lstat_mode(lock_file), S_IFREG | 0600);
    expect_in_use(dir.path());
  }
  ::close(folder);
  EXPECT_TRUE(FolderLock::take(dir.path(), "C:MOVIE.DAT").held()) << "let go with the first";
}

TEST(FolderLock, ALockFileOthersCouldOpenIsNeverTakenAsItIs) {
  TempDir dir;
  const auto lock_file = dir / std::string(FolderLock::file_name);
  // A link is not followed: the file it leads to stays as it was, and a lock file of
  // the user's own takes the link's place.
  write_file(dir / "elsewhere", "not ours to lock");
  std::filesystem::create_symlink(dir / "elsewhere", lock_file);
  EXPECT_TRUE(FolderLock::take(dir.path(), "C:MOVIE.DAT").held());
  EXPECT_EQ(lstat_mode(lock_file), S_IFREG | 0600);
  EXPECT_EQ(read_file(dir / "elsewhere"), "not ours to lock");
  // One left open to everyone is made the user's alone.
  ASSERT_EQ(::chmod(lock_file.c_str(), 0666), 0);
  const FolderLock held = FolderLock::take(dir.path(), "C:MOVIE.DAT");
  EXPECT_EQ(lstat_mode(lock_file), S_IFREG | 0600);
  expect_in_use(dir.path());
}

}  // namespace
}  // namespace reelix
