// FolderLock: an advisory lock (flock) on the lock file of a catalogue's folder
// (REELIX.LCK, made 0600 and opened never through a link), held for as long as the
// object lives, so that one copy of the program at a time uses the catalogue.
#pragma once

#include <filesystem>
#include <string_view>

namespace reelix {

class FolderLock {
 public:
  static constexpr std::string_view file_name = "REELIX.LCK";

  FolderLock() = default;
  // Throws RuntimeFault(database, "catalogue in use") with cause in_use when another
  // copy holds the folder, naming `shown` (the catalogue as the user knows it). In a
  // folder where the user cannot make the lock file, the folder itself is locked.
  static FolderLock take(const std::filesystem::path& folder, std::string_view shown);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace reelix
