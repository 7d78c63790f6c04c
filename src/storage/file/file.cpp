#include "storage/file/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "storage/fault.h"

namespace reelix {

namespace {

// Texts that fit the error box's 20 columns and say the cause as a user would.
std::string reason(int errno_value) {
  switch (errno_value) {
    case ENOSPC:
    case EDQUOT:
      return "disk full";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only disk";
    case EIO:
      return "disk I/O error";
    // pwrite on a descriptor opened read_only fails with EBADF, which strerror would call a bad
    // file descriptor.
    case EBADF:
      return "read-only file";
    case ENOENT:
      return "file not found";
    default:
      return std::strerror(errno_value);
  }
}

// When words is given it replaces the text for the errno; the errno itself still goes into the
// fault.
[[noreturn]] void fail(const std::string& what, const std::string& name, int errno_value,
                       std::string words = {}) {
  throw file_fault(FaultKind::database, words.empty() ? reason(errno_value) : std::move(words),
                   what, name, FaultCause::io, errno_value);
}

FaultCause cause_of(int errno_value) {
  switch (errno_value) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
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

[[noreturn]] void open_failed(std::string_view model, const std::string& name, int errno_value,
                              FaultCause cause) {
  throw file_fault(FaultKind::open, "open error", std::string(model), name, cause, errno_value);
}

// Counts a call of one kind; true when the plan says this call is the one to fail.
bool planned_failure(FaultPlan* plan, std::uint64_t FaultPlan::*count,
                     std::uint64_t FaultPlan::*trigger, const char* what, const std::string& name,
                     std::uint64_t offset = 0) {
  // The journal takes its line before the verdict, so a call that is made to fail is in it too, as
  // "write MOVIE.DAT@351". truncate counts among the writes, and the number after its @ is the new
  // size.
  if (plan == nullptr) return false;
  ++(plan->*count);
  if (plan->journal != nullptr)
    plan->journal->push_back(std::string(what) + " " + name +
                             (count == &FaultPlan::writes ? "@" + std::to_string(offset) : ""));
  return plan->*trigger != 0 && plan->*count == plan->*trigger;
}

// The file a rewrite replaces: the target, or the file a link of that name leads to,
// so that the link still leads to the catalogue afterwards. A link leading nowhere is
// refused: a new file must not take the place of a catalogue on a missing disk.
std::filesystem::path real_target(const std::filesystem::path& target, std::string_view model,
                                  const std::string& name) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(target, ec);
  if (ec) open_failed(model, name, ec.value(), cause_of(ec.value()));
  return real;
}

// A rename changes the folder's data, which flushing the file does not cover; without this a power
// cut could bring the old entry back.
void sync_folder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("folder flush", folder.filename().string(), errno);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  if (rc != 0 && err != EINVAL && err != EROFS)
    fail("folder flush", folder.filename().string(), err);
}

}  // namespace

File::File(const std::filesystem::path& path, Mode mode, std::string_view model, FaultPlan* faults)
    : path_(path), shown_(path.filename().string()), faults_(faults) {
  // Non-blocking, so that a FIFO or a device of the name cannot hold the open; only
  // regular files are kept, and they block as usual from then on.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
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
  if (fd_ < 0) {
    const int err = errno;
    open_failed(model, shown_, err, cause_of(err));
  }
  adopt_regular(model);
}

// Takes ownership of fd. The shown name is passed apart from the path, since a temporary reports
// faults under its target's name and a scratch file may have no path.
File::File(int fd, std::filesystem::path path, std::string shown, FaultPlan* faults)
    : fd_(fd), path_(std::move(path)), shown_(std::move(shown)), faults_(faults) {}

// Asks the open descriptor, not the path, so the answer is about the very file that was opened. It
// runs inside a constructor, whose throw skips the destructor, so it closes the descriptor itself.
void File::adopt_regular(std::string_view model) {
  struct stat st {};
  const bool stated = ::fstat(fd_, &st) == 0;
  const int err = stated ? 0 : errno;
  if (!stated || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    if (!stated) open_failed(model, shown_, err, cause_of(err));
    // Not a regular file: refused with the errno a folder gives.
    open_failed(model, shown_, EISDIR, FaultCause::unsupported);
  }
  const int fl = ::fcntl(fd_, F_GETFL);
  if (fl >= 0) ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK);
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      shown_(std::move(other.shown_)),
      faults_(std::exchange(other.faults_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    shown_ = std::move(other.shown_);
    faults_ = std::exchange(other.faults_, nullptr);
  }
  return *this;
}

std::uint64_t File::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) fail("size", shown_, fd_ < 0 ? EBADF : errno);
  return static_cast<std::uint64_t>(st.st_size);
}

FileStatus File::status() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) fail("size", shown_, fd_ < 0 ? EBADF : errno);
  // The time is one count of nanoseconds: 2 s and 5 ns give 2000000005. All three figures belong
  // to the open file, even after a rename has put another file under its name.
  return FileStatus{static_cast<std::uint64_t>(st.st_size),
                    static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                    static_cast<std::uint64_t>(st.st_ino)};
}

std::string File::read(std::uint64_t offset, std::size_t n) const {
  std::string out(n, '\0');
  out.resize(read_into(offset, out.data(), n));
  return out;
}

// pread may return fewer bytes than asked, so it is repeated from where it stopped; a result below
// n means the file ended.
std::size_t File::read_into(std::uint64_t offset, char* out, std::size_t n) const {
  if (fd_ < 0) fail("read", shown_, EBADF);
  std::size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("read", shown_, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t File::read_cached_into(std::uint64_t offset, char* out, std::size_t n) const {
  if (fd_ < 0) fail("read", shown_, EBADF);
  std::size_t done = 0;
  while (done < n) {
    iovec piece{out + done, n - done};
    const ssize_t got = ::preadv2(fd_, &piece, 1, static_cast<off_t>(offset + done), RWF_NOWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // not in the cache (EAGAIN), or no way to ask: read as usual
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void File::write(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) fail("write", shown_, EBADF);
  if (faults_ != nullptr) {
    if (planned_failure(faults_, &FaultPlan::writes, &FaultPlan::fail_write_at, "write", shown_,
                        offset))
      fail("write", shown_, ENOSPC);
  }
  put_as_planned(offset, bytes);
}

void File::put_as_planned(std::uint64_t offset, std::string_view bytes) {
  if (faults_ != nullptr) {
    if (faults_->crash_at) {
      if (const std::optional<std::size_t> kept = faults_->crash_at(shown_, offset, bytes)) {
        put(offset, bytes.substr(0, std::min(*kept, bytes.size())));
        (void)::raise(SIGKILL);
      }
    }
    // A torn write puts down the first half of its bytes; a full disk what still fits.
    std::size_t fits = bytes.size();
    if (faults_->tear_write_at != 0 && faults_->writes == faults_->tear_write_at)
      fits = bytes.size() / 2;
    if (faults_->space_left) {
      const std::uint64_t end = size();
      const std::uint64_t grows = offset + bytes.size() > end ? offset + bytes.size() - end : 0;
      if (grows > *faults_->space_left)
        fits = std::min<std::size_t>(fits, bytes.size() - (grows - *faults_->space_left));
      const std::uint64_t grown = offset + fits > end ? offset + fits - end : 0;
      *faults_->space_left -= std::min(grown, *faults_->space_left);
    }
    if (fits < bytes.size()) {
      put(offset, bytes.substr(0, fits));
      fail("write", shown_, ENOSPC);
    }
  }
  put(offset, bytes);
}

// Does the real writing for write, past the fault plan, so that the cut-short cases can use it
// without being counted again.
void File::put(std::uint64_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write", shown_, errno);
    }
    if (n == 0) fail("write", shown_, ENOSPC);
    done += static_cast<std::size_t>(n);
  }
}

namespace {
// The errors by which a file system says it cannot copy in the kernel (across file
// systems, for files it does not support so, or at all): the copy goes on by reads.
bool copy_refused(int errno_value) {
  return errno_value == EXDEV || errno_value == EINVAL || errno_value == ENOSYS ||
         errno_value == EOPNOTSUPP || errno_value == ENOTSUP;
}
constexpr std::uint64_t kLargestCopy = std::uint64_t{1} << 30;
// The kernel copies pages whole only where the bytes keep their place within a page;
// bytes shifted within their pages it copies slower than reads and writes do (by half
// again, measured on ext4), so those go by reads of a megabyte and writes of at most
// 64 KiB on 64 KiB boundaries: the page cache then holds the new file in small folios,
// which a later store of one field dirties cheaply.
constexpr std::uint64_t kPageBytes = 4096;
constexpr std::size_t kCopyBlock = std::size_t{1} << 20;
constexpr std::uint64_t kCopyWriteBytes = 64 * 1024;
}  // namespace

void File::copy_from(const File& from, std::uint64_t from_offset, std::uint64_t offset,
                     std::uint64_t n) {
  if (fd_ < 0 || from.fd_ < 0) fail("write", shown_, EBADF);
  if (n == 0) return;
  bool refuse = false;
  bool cut_short = false;
  if (faults_ != nullptr) {
    if (planned_failure(faults_, &FaultPlan::writes, &FaultPlan::fail_write_at, "copy", shown_,
                        offset))
      fail("write", shown_, ENOSPC);
    ++faults_->copies;
    refuse = faults_->copies == faults_->refuse_copy_at;
    cut_short = faults_->copies == faults_->short_copy_at;
    // What a write may be made to do, a copy may too: it goes by the bytes.
    if (faults_->crash_at || faults_->space_left ||
        (faults_->tear_write_at != 0 && faults_->tear_write_at == faults_->writes)) {
      std::string bytes(n, '\0');
      if (from.read_into(from_offset, bytes.data(), n) != n) fail("write", shown_, EIO);
      put_as_planned(offset, bytes);
      return;
    }
  }
  if ((from_offset - offset) % kPageBytes != 0) {
    copy_by_reading(from, from_offset, offset, n);
    return;
  }
  while (n > 0) {
    std::uint64_t ask = std::min(n, kLargestCopy);
    if (cut_short) ask = std::max<std::uint64_t>(1, ask / 2);
    cut_short = false;
    auto in = static_cast<loff_t>(from_offset);
    auto out = static_cast<loff_t>(offset);
    const ssize_t got =
        refuse ? (errno = EXDEV, -1)
               : ::copy_file_range(from.fd_, &in, fd_, &out, static_cast<std::size_t>(ask), 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (!copy_refused(errno)) fail("write", shown_, errno);
      copy_by_reading(from, from_offset, offset, n);
      return;
    }
    if (got == 0) fail("write", shown_, EIO);  // the bytes to copy are not all there
    from_offset += static_cast<std::uint64_t>(got);
    offset += static_cast<std::uint64_t>(got);
    n -= static_cast<std::uint64_t>(got);
  }
}

void File::copy_by_reading(const File& from, std::uint64_t from_offset, std::uint64_t offset,
                           std::uint64_t n) {
  std::string block(static_cast<std::size_t>(std::min<std::uint64_t>(n, kCopyBlock)), '\0');
  while (n > 0) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(n, block.size()));
    if (from.read_into(from_offset, block.data(), piece) != piece) fail("write", shown_, EIO);
    for (std::size_t at = 0; at < piece;) {
      const auto part = static_cast<std::size_t>(
          std::min<std::uint64_t>(piece - at, kCopyWriteBytes - (offset + at) % kCopyWriteBytes));
      put(offset + at, std::string_view(block.data() + at, part));
      at += part;
    }
    from_offset += piece;
    offset += piece;
    n -= piece;
  }
}

void File::truncate(std::uint64_t size) {
  if (fd_ < 0) fail("truncate", shown_, EBADF);
  // Uses the count of writes, but tear_write_at, crash_at and space_left have no effect here.
  if (planned_failure(faults_, &FaultPlan::writes, &FaultPlan::fail_write_at, "truncate", shown_,
                      size))
    fail("truncate", shown_, ENOSPC);
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) fail("truncate", shown_, errno);
  }
}

void File::flush() {
  if (fd_ < 0) fail("flush", shown_, EBADF);
  if (planned_failure(faults_, &FaultPlan::flushes, &FaultPlan::fail_flush_at, "flush", shown_))
    fail("flush", shown_, ENOSPC);
  // fdatasync waits for the data and the size needed to read it back, but not for the file's
  // times.
  while (::fdatasync(fd_) != 0) {
    if (errno != EINTR) fail("flush", shown_, errno);
  }
}

void File::expect_random_access() const {
  // Offset 0 and length 0 mean the whole file. This is only advice to the system, so its result is
  // ignored.
  if (fd_ >= 0) (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
}

void File::will_read(std::uint64_t offset, std::size_t n) const {
  // A length of 0 would mean up to the end of the file, hence the test of n.
  if (fd_ >= 0 && n > 0)
    (void)::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                          POSIX_FADV_WILLNEED);
}

// Starts the writing and does not wait for it, so a caller that needs the bytes on the disk still
// has to call flush.
void File::start_writeback(std::uint64_t offset, std::uint64_t n) const {
  if (fd_ >= 0 && n > 0)
    (void)::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                            SYNC_FILE_RANGE_WRITE);
}

void File::take_owner_of(unsigned group, unsigned mode) {
  // Only a group the user belongs to can be given; another one leaves the user's own,
  // and the mode is set after it, since a change of group may clear the set-group bit.
  if (::fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0 && errno != EPERM)
    fail("chmod", shown_, errno);
  if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) fail("chmod", shown_, errno);
}

void File::close() {
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  // On Linux the descriptor is gone even when close reports EINTR; a second try could close
  // another file's.
  if (::close(fd) != 0 && errno != EINTR) fail("close", shown_, errno);
}

void File::rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                       FaultPlan* faults) {
  rename_over(from, to, to.filename().string(), faults);
}

void File::rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                       const std::string& name, FaultPlan* faults) {
  if (planned_failure(faults, &FaultPlan::renames, &FaultPlan::fail_rename_at, "rename", name))
    fail("rename", name, ENOSPC);
  if (::rename(from.c_str(), to.c_str()) != 0) fail("rename", name, errno);
  sync_folder(to);
}

namespace {
std::string temporary_tag() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 pick(std::random_device{}());
  std::string tag(6, ' ');
  std::generate(tag.begin(), tag.end(), [&] { return kLetters[pick() % kLetters.size()]; });
  return tag;
}
}  // namespace

std::optional<std::filesystem::path> File::keep_beside(const std::filesystem::path& target) {
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path kept = target;
    kept += ".new-" + temporary_tag();
    if (::link(target.c_str(), kept.c_str()) == 0) return kept;
    const int err = errno;
    if (err == ENOENT) return std::nullopt;
    if (err == EEXIST && attempt < 100) continue;
    fail("link", target.filename().string(), err);
  }
}

std::filesystem::path File::followed(const std::filesystem::path& target, std::string_view model) {
  return real_target(target, model, target.filename().string());
}

File File::fresh_beside(const std::filesystem::path& target, std::string_view suffix,
                        std::string_view model, FaultPlan* faults) {
  struct stat old {};
  const bool replaces = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  File out = temporary_beside(target, suffix, model, target.filename().string(),
                              replaces ? 0600 : 0644, faults);
  if (replaces) out.take_owner_of(old.st_gid, old.st_mode & 07777);
  return out;
}

File File::temporary_beside(const std::filesystem::path& target, std::string_view suffix,
                            std::string_view model, const std::string& name, int mode,
                            FaultPlan* faults) {
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path temporary = target;
    temporary += std::string(suffix) + "-" + temporary_tag();
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return File(fd, temporary, name, faults);
    const int err = errno;
    if (err == EEXIST && attempt < 100) continue;
    // The temporary is ours, not the user's: a refusal says what keeps the file from
    // being written, under the name the user knows.
    fail(std::string(model), name, err,
         err == EACCES || err == EPERM ? "read-only folder" : std::string());
  }
}

void File::replace(const std::filesystem::path& target, std::string_view suffix,
                   std::string_view model, const std::function<void(File&)>& fill,
                   FaultPlan* faults) {
  Replacement(target, suffix, model, fill, faults).commit();
}

File::Replacement::Replacement(const std::filesystem::path& target, std::string_view suffix,
                               std::string_view model, const std::function<void(File&)>& fill,
                               FaultPlan* faults)
    : name_(target.filename().string()), faults_(faults) {
  target_ = real_target(target, model, name_);
  // The new file is the old one to its owner: it takes the old one's group and mode
  // before it takes its name, and is open to no one else while it is written.
  struct stat old {};
  const bool replaces = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  File out = temporary_beside(target_, suffix, model, name_, replaces ? 0600 : 0644, faults);
  temporary_ = out.path();
  try {
    fill(out);
    if (replaces) out.take_owner_of(old.st_gid, old.st_mode & 07777);
    out.flush();
    out.close();
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);  // the first fault is the one to report
    throw;
  }
}

File::Replacement::~Replacement() {
  if (temporary_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);  // nothing to report: the target is as it was
}

void File::Replacement::commit() {
  const std::filesystem::path temporary = std::exchange(temporary_, {});
  try {
    rename_over(temporary, target_, name_, faults_);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    throw;
  }
}

File File::scratch_beside(const std::filesystem::path& beside, std::string_view model,
                          FaultPlan* faults) {
  std::filesystem::path folder = beside.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (fd >= 0) return File(fd, {}, beside.filename().string(), faults);
  File named = temporary_beside(beside, ".srt", model, beside.filename().string(), 0600, faults);
  std::error_code ec;
  std::filesystem::remove(named.path(), ec);
  if (ec) {
    named.close();
    fail(std::string(model), beside.filename().string(), ec.value());
  }
  return named;
}

// Compares names only, not folders. For the target MOVIE.DAT, MOVIE.DAT.new and
// MOVIE.DAT.new-k3Zp0Q match; MOVIE.DAT.newer and MOVIE.DAT.srt do not.
bool File::is_temporary_of(const std::filesystem::path& candidate,
                           const std::filesystem::path& target) {
  const std::string name = candidate.filename().string();
  const std::string base = target.filename().string();
  if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return false;
  std::string_view rest = std::string_view(name).substr(base.size());
  for (std::string_view suffix : {".new", ".pak", ".srt"}) {
    if (!rest.starts_with(suffix)) continue;
    std::string_view tail = rest.substr(suffix.size());
    if (tail.empty()) return suffix != ".srt";  // the fixed names of earlier versions
    if (tail.size() != 7 || tail[0] != '-') return false;
    for (char c : tail.substr(1))
      if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
    return true;
  }
  return false;
}

std::size_t File::remove_stale_temporaries(const std::filesystem::path& target) {
  // A linked catalogue's temporaries are made beside the file the link leads to.
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(target, ec);
    if (!ec) return remove_stale_temporaries_beside(real) + remove_stale_temporaries_beside(target);
  }
  return remove_stale_temporaries_beside(target);
}

std::size_t File::remove_stale_temporaries_beside(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code kind;
    if (!entry.is_regular_file(kind) || entry.is_symlink(kind)) continue;
    if (!is_temporary_of(entry.path(), target)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool File::exists(const std::filesystem::path& path) {
  // Any directory entry counts, a link that leads nowhere too: a new file must never
  // take the place of a link to a catalogue on a disk that is not there.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// unlink takes away a link itself, not the file it leads to.
bool File::erase(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  fail("erase", path.filename().string(), errno);
}

}  // namespace reelix
