/*
 * Works out the folders that may hold an installed help file from the executable's own path, and
 * picks the first place that has one, trying the current directory before them.
 */
#include "help/help_location.h"

#include <string>
#include <system_error>

#include "help/help_file.h"
#include "services/runtime.h"

namespace reelix {

namespace fs = std::filesystem;

#ifndef REELIX_HELP_DIR_FROM_BIN
#define REELIX_HELP_DIR_FROM_BIN "../share/reelix"
#endif

std::vector<fs::path> installed_help_dirs(const fs::path& exe) {
  const fs::path dir = exe.parent_path();
  // With the default above, an executable in /opt/bin gives /opt/bin and /opt/share/reelix; the
  // path is tidied as text, without looking at the disk.
  return {dir, (dir / REELIX_HELP_DIR_FROM_BIN).lexically_normal()};
}

std::vector<fs::path> installed_help_dirs() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty list leaves find_help_file with the current directory alone.
  if (ec || exe.empty()) return {};
  return installed_help_dirs(exe);
}

std::optional<fs::path> find_help_file(const Runtime& rt, const std::vector<fs::path>& installed) {
  std::error_code ec;
  // The plain name means the current directory of the current drive, never the
  // catalogue's drive.
  if (auto here = rt.platform.drives.resolve(kHelpFileName); here && fs::exists(*here, ec))
    return here;
  for (const fs::path& dir : installed) {
    fs::path candidate = dir / std::string(kHelpFileName);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace reelix
