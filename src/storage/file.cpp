/*
 * Wraps a POSIX descriptor for reads and writes at given offsets and turns failed system calls
 * into RuntimeFault. fd_ is -1 once a File is closed or moved from; size, read, write, truncate
 * and flush then throw, while close does nothing. replace fills a temporary next to the target,
 * flushes and closes it, then renames it over the target and flushes the folder, in that order, so
 * that the target never shows half-written contents. A FaultPlan, where one is given, counts
 * writes, flushes and renames and makes a chosen one fail as if the disk were full.
 */
#include "storage/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "storage/fault.h"

namespace reelix {

namespace {

std::string shown_name(const std::filesystem::path& path) {
  return path.filename().string();
}

std::string reason(int errno_value) {
  if (errno_value == ENOSPC) return "disk full";
  return std::strerror(errno_value);
}

// Takes the errno as a value, so callers pass it before another call can change it. Being
// noreturn, it lets erase end without a return.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path,
                       int errno_value) {
  throw RuntimeFault(FaultKind::database,
                     what + " failed on " + shown_name(path) + ": " + reason(errno_value), what,
                     shown_name(path))
      .because(FaultCause::io);
}

// ENOTDIR means that a part of the path is not a folder, so the file cannot be there either.
FaultCause cause_of(int errno_value) {
  switch (errno_value) {
    case ENOENT:
    case ENOTDIR:
      return FaultCause::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
      return FaultCause::access;
    case EISDIR:
      return FaultCause::unsupported;
    default:
      return FaultCause::io;
  }
}

[[noreturn]] void open_failed(std::string_view model, const std::filesystem::path& path,
                              int errno_value) {
  throw RuntimeFault(FaultKind::open, "open error", std::string(model), shown_name(path),
                     dos_error_number(errno_value))
      .because(cause_of(errno_value));
}

// True when the plan says this call is the one to fail.
bool planned_failure(FaultPlan* plan, std::uint64_t FaultPlan::*count,
                     std::uint64_t FaultPlan::*trigger) {
  // The count goes up even when no trigger is set. With fail_write_at at 3 and a count from 0, two
  // writes pass, the third fails and the fourth passes again.
  if (plan == nullptr) return false;
  ++(plan->*count);
  return plan->*trigger != 0 && plan->*count == plan->*trigger;
}

void sync_folder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  // A bare name such as MOVIE.DAT has no parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("folder flush", folder, errno);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  if (rc != 0 && err != EINVAL && err != EROFS) fail("folder flush", folder, err);
}

}  // namespace

File::File(const std::filesystem::path& path, Mode mode, std::string_view model, FaultPlan* faults)
    : path_(path), faults_(faults) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::read_only:
      flags |= O_RDONLY;
      break;
    case Mode::read_write:
      flags |= O_RDWR;
      break;
    case Mode::create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) open_failed(model, path, errno);
  struct stat st {};
  // A folder opens without error for reading, so it is caught here. The destructor does not run
  // when a constructor throws, hence the close by hand.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    open_failed(model, path, EISDIR);
  }
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      faults_(std::exchange(other.faults_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    faults_ = std::exchange(other.faults_, nullptr);
  }
  return *this;
}

std::uint64_t File::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) fail("size", path_, fd_ < 0 ? EBADF : errno);
  return static_cast<std::uint64_t>(st.st_size);
}

std::string File::read(std::uint64_t offset, std::size_t n) const {
  std::string out(n, '\0');
  // Cuts the buffer to what was read: 20 bytes asked at offset 90 of a 100-byte file give 10.
  out.resize(read_into(offset, out.data(), n));
  return out;
}

std::size_t File::read_into(std::uint64_t offset, char* out, std::size_t n) const {
  if (fd_ < 0) fail("read", path_, EBADF);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("read", path_, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void File::write(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) fail("write", path_, EBADF);
  if (planned_failure(faults_, &FaultPlan::writes, &FaultPlan::fail_write_at))
    fail("write", path_, ENOSPC);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("write", path_, errno);
    }
    // A write that takes nothing would repeat for ever, so it counts as a full disk.
    if (put == 0) fail("write", path_, ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

void File::truncate(std::uint64_t size) {
  if (fd_ < 0) fail("truncate", path_, EBADF);
  // Counts as a write, so truncations shift the number at which fail_write_at strikes.
  if (planned_failure(faults_, &FaultPlan::writes, &FaultPlan::fail_write_at))
    fail("truncate", path_, ENOSPC);
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) fail("truncate", path_, errno);
  }
}

void File::flush() {
  if (fd_ < 0) fail("flush", path_, EBADF);
  if (planned_failure(faults_, &FaultPlan::flushes, &FaultPlan::fail_flush_at))
    fail("flush", path_, ENOSPC);
  while (::fdatasync(fd_) != 0) {
    if (errno != EINTR) fail("flush", path_, errno);
  }
}

void File::close() {
  if (fd_ < 0) return;
  // fd_ is cleared first, so the destructor cannot close the number again after a fault, when
  // another file may have it.
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) fail("close", path_, errno);
}

void File::rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                       FaultPlan* faults) {
  if (planned_failure(faults, &FaultPlan::renames, &FaultPlan::fail_rename_at))
    fail("rename", to, ENOSPC);
  if (::rename(from.c_str(), to.c_str()) != 0) fail("rename", to, errno);
  sync_folder(to);
}

void File::replace(const std::filesystem::path& target, std::string_view suffix,
                   std::string_view model, const std::function<void(File&)>& fill,
                   FaultPlan* faults) {
  std::filesystem::path temporary = target;
  temporary += std::string(suffix);
  try {
    File out(temporary, Mode::create, model, faults);
    fill(out);
    out.flush();
    out.close();
    // A fault in the folder flush comes after the rename: the target then already has its new
    // contents.
    rename_over(temporary, target, faults);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);  // the first fault is the one to report
    throw;
  }
}

bool File::exists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool File::erase(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) return true;
  // A file that was not there is no fault.
  if (errno == ENOENT) return false;
  fail("erase", path, errno);
}

}  // namespace reelix
