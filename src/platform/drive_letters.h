// Drives: DOS drive letters over host folders. C: is the folder the program started
// in, always; other letters come from REELIX_DRIVES ("A=/media/floppy,D=/srv/tapes"),
// which cannot move C:. Each
// drive keeps its own current directory, so "D:NAME" means NAME in D's current one.
// A drive's root is a floor: ".." never leaves the mapped folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelix {

class Drives {
 public:
  // C: mapped to `c_root`, which is also the current drive.
  explicit Drives(std::filesystem::path c_root);
  // C: = the process's current directory; other letters from the environment value
  // (the REELIX_DRIVES setting); malformed entries are skipped.
  static Drives from_environment(const char* setting);

  void map(char letter, std::filesystem::path root);
  bool mapped(int drive) const;

  int current() const { return current_; }  // 0 = A
  // DOS change-directory: "B:\", "\SUB", "SUB", "B:SUB". False, with nothing changed,
  // when the drive is not mapped or reachable or the path is not a directory.
  bool change_dir(std::string_view dos_path);
  // The current directory of `drive` as DOS returns it: no drive, no leading backslash.
  std::string current_dir(int drive) const;

  // Host path of a DOS file name ("C:MOVIE.DAT", "MOVIE.DAT", "D:\X\Y.DAT"); nothing
  // when its drive is not mapped.
  std::optional<std::filesystem::path> resolve(std::string_view dos_name) const;

  // Bytes free on a drive, 0 = the current drive, 1 = A; nothing when unmapped or the
  // folder cannot be reached.
  std::optional<std::uint64_t> free_bytes(int drive_number) const;

 private:
  struct Drive {
    std::optional<std::filesystem::path> root;
    std::string dir;  // current directory below the root, '\' separated, no leading '\'
  };
  // Splits "B:\X" into a drive number and the rest; drive -1 means no drive named.
  static std::pair<int, std::string_view> split_drive(std::string_view dos_path);
  // The directory part below the root after applying `rest` to the drive's current
  // directory, with "." and ".." folded; nothing on an empty name component.
  static std::string join(const std::string& dir, std::string_view rest);
  std::filesystem::path host(int drive, const std::string& dir) const;

  std::array<Drive, 26> drives_{};
  int current_ = 2;
};

}  // namespace reelix
