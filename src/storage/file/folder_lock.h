// FolderLock: an advisory lock (flock) on the folder of a catalogue, held for as long
// as the object lives, so that one copy of the program at a time uses the catalogue.
// The lock is on the folder, not on a file in it, so the renames of packs and index
// builds cannot lose it, and taking it writes nothing.
#pragma once

#include <filesystem>
#include <string_view>

namespace reelix {

class FolderLock {
 public:
  FolderLock() = default;
  // Throws RuntimeFault(database, "catalogue in use") with cause in_use when another
  // copy holds the folder, naming `shown` (the catalogue as the user knows it).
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
