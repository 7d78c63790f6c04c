/*
 * Turns DOS names into host paths in three steps: split_drive takes off the letter, join folds the
 * rest into the drive's current directory, and host walks the result down from the mapped root.
 * The table of 26 drives holds a root and a current directory for each letter. change_dir moves
 * the directory of the drive it is given, not the choice of current drive.
 */
#include "platform/drive_letters.h"

#include <sys/statvfs.h>

#include <cctype>
#include <system_error>
#include <vector>

namespace reelix {

namespace fs = std::filesystem;

Drives::Drives(fs::path c_root) {
  map('C', std::move(c_root));
}

Drives Drives::from_environment(const char* setting) {
  std::error_code ec;
  // With the error code, a working directory that cannot be read gives an empty root instead of an
  // exception.
  Drives d(fs::current_path(ec));
  if (setting == nullptr) return d;
  std::string_view s(setting);
  while (!s.empty()) {
    std::size_t comma = s.find(',');
    std::string_view entry = s.substr(0, comma);
    s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
    // C: stays the folder the program started in: the catalogue's default home and
    // REELIX.SYS must not move with a setting meant for the other drives.
    bool c_drive = !entry.empty() && std::toupper(static_cast<unsigned char>(entry[0])) == 'C';
    // Three characters are the least that name a root: "A=" is skipped, "A=/" is taken.
    if (entry.size() >= 3 && std::isalpha(static_cast<unsigned char>(entry[0])) &&
        entry[1] == '=' && !c_drive)
      d.map(entry[0], fs::path(std::string(entry.substr(2))));
  }
  return d;
}

void Drives::map(char letter, fs::path root) {
  int n = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (n < 0 || n >= 26) return;
  // Mapping a letter again also puts its current directory back at the new root. Letters become
  // indexes from 'A', so 'c' and 'C' both give 2.
  drives_[static_cast<std::size_t>(n)] = Drive{std::move(root), {}};
}

bool Drives::mapped(int drive) const {
  return drive >= 0 && drive < 26 && drives_[static_cast<std::size_t>(drive)].root.has_value();
}

std::pair<int, std::string_view> Drives::split_drive(std::string_view p) {
  // "d:NAME" gives 3 and "NAME"; "1:X" has no letter before the colon and comes back whole with
  // -1.
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
    return {std::toupper(static_cast<unsigned char>(p[0])) - 'A', p.substr(2)};
  return {-1, p};
}

std::string Drives::join(const std::string& dir, std::string_view rest) {
  std::vector<std::string> parts;
  auto push_all = [&parts](std::string_view s) {
    while (!s.empty()) {
      std::size_t cut = s.find_first_of("\\/");
      std::string_view part = s.substr(0, cut);
      s = cut == std::string_view::npos ? std::string_view{} : s.substr(cut + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // With no parts left, ".." does nothing, which is what keeps a path from climbing above
        // the root.
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.emplace_back(part);
    }
  };
  // A leading separator makes the path start at the root, so the current directory is left out.
  // From "A\B", "..\C" gives "A\C" and "\C" gives "C".
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) push_all(dir);
  push_all(rest);
  std::string out;
  for (const std::string& part : parts) {
    // Parts are joined with backslashes even if they were typed with "/", because host splits on
    // the backslash alone.
    if (!out.empty()) out.push_back('\\');
    out += part;
  }
  return out;
}

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// DOS names ignore case: a component that does not exist as written is matched
// against the folder's entries without regard to case, so "MOVIE.DAT" finds a
// movie.dat another program wrote.
fs::path child(const fs::path& folder, const std::string& name) {
  // The exact spelling wins, so the folder is searched only when it is missing.
  fs::path exact = folder / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (same_ignoring_case(it->path().filename().string(), name)) return it->path();
  // With no match, or a folder that cannot be listed, the name stays as written, so a file yet to
  // be created still gets a path.
  return exact;
}

}  // namespace

fs::path Drives::host(int drive, const std::string& dir) const {
  // The drive must be mapped: the root is read without a check, and the callers test mapped first.
  // An empty dir gives the root itself.
  fs::path p = *drives_[static_cast<std::size_t>(drive)].root;
  std::string_view s(dir);
  while (!s.empty()) {
    std::size_t cut = s.find('\\');
    p = child(p, std::string(s.substr(0, cut)));
    s = cut == std::string_view::npos ? std::string_view{} : s.substr(cut + 1);
  }
  return p;
}

bool Drives::change_dir(std::string_view dos_path) {
  auto [drive, rest] = split_drive(dos_path);
  if (drive < 0) drive = current_;
  if (!mapped(drive)) return false;
  if (rest.empty()) return true;  // "B:" alone names B's current directory
  Drive& d = drives_[static_cast<std::size_t>(drive)];
  std::string dir = join(d.dir, rest);
  std::error_code ec;
  if (!fs::is_directory(host(drive, dir), ec)) return false;
  // Stored only once the folder is known to exist, and as typed; host matches the case again at
  // each use.
  d.dir = dir;
  return true;
}

std::string Drives::current_dir(int drive) const {
  return mapped(drive) ? drives_[static_cast<std::size_t>(drive)].dir : std::string{};
}

std::optional<fs::path> Drives::resolve(std::string_view dos_name) const {
  auto [drive, rest] = split_drive(dos_name);
  if (drive < 0) drive = current_;
  if (!mapped(drive)) return std::nullopt;
  return host(drive, join(drives_[static_cast<std::size_t>(drive)].dir, rest));
}

std::optional<std::uint64_t> Drives::free_bytes(int drive_number) const {
  // 0 means the current drive and the others count from 1, so 3 becomes index 2, which is C.
  int drive = drive_number == 0 ? current_ : drive_number - 1;
  if (!mapped(drive)) return std::nullopt;
  struct statvfs st {};
  fs::path p = host(drive, drives_[static_cast<std::size_t>(drive)].dir);
  if (statvfs(p.c_str(), &st) != 0) return std::nullopt;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize; widening before the
  // multiplication keeps large disks from overflowing.
  return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace reelix
