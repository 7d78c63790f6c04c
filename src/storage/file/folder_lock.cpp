#include "storage/file/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "storage/fault.h"

namespace reelix {

namespace {

[[noreturn]] void not_opened(std::string_view shown, int err) {
  throw file_fault(FaultKind::open, "open error", "USE", std::string(shown),
                   err == ENOENT || err == ENOTDIR ? FaultCause::not_found : FaultCause::access,
                   err);
}

// A lock file that anyone but its owner could open is one another user could hold,
// keeping the owner out of the catalogue: only a regular file of the user's, not
// linked elsewhere, is taken, and it is made the user's alone.
bool only_ours(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
    return false;
  return (st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0;
}

// The lock file, made if missing; -1 with errno set when the folder cannot hold it.
int open_lock_file(const std::filesystem::path& path) {
  constexpr int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && errno != ELOOP) return -1;
    if (fd >= 0 && only_ours(fd)) return fd;
    if (fd >= 0) ::close(fd);
    // Someone else's file or a link under the name: it goes, and ours takes its place.
    if (::unlink(path.c_str()) != 0) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FolderLock FolderLock::take(const std::filesystem::path& folder, std::string_view shown) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  int fd = open_lock_file(where / file_name);
  if (fd < 0) {
    const int err = errno;
    // A folder the user may not write in (or a read-only disk) has no lock file of
    // theirs; the folder itself is locked, as nothing there can be rewritten anyway.
    if (err != EACCES && err != EPERM && err != EROFS) not_opened(shown, err);
    fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) not_opened(shown, errno);
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    ::close(fd);
    if (err != EWOULDBLOCK) return FolderLock();  // a file system without locks: go on
    throw file_fault(FaultKind::database, "catalogue in use", "USE", std::string(shown),
                     FaultCause::in_use);
  }
  return FolderLock(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace reelix
