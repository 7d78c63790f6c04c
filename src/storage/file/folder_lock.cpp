/*
 * Opens the folder and puts an exclusive, non-blocking flock on that descriptor, which the
 * returned object then owns. Closing the descriptor ends the lock, so the destructor and move
 * assignment do just that, and a moved-from object is left at -1 with nothing to close.
 */
#include "storage/file/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "storage/fault.h"

namespace reelix {

FolderLock FolderLock::take(const std::filesystem::path& folder, std::string_view shown) {
  // An empty path cannot be opened, so it stands for the current folder.
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw file_fault(FaultKind::open, "open error", "USE", std::string(shown),
                     err == ENOENT || err == ENOTDIR ? FaultCause::not_found : FaultCause::access,
                     err);
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    // A signal broke off the call before it settled anything, so the lock is asked for again on
    // the same descriptor.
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
