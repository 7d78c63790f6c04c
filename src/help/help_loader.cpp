#include "help/help_loader.h"

#include "help/help_file.h"
#include "services/runtime.h"

namespace reelix {

namespace {

bool usable(std::uint32_t records) {
  return records >= kMinHelpRecords;
}

// The file find_help_file names, unless it is damaged (not a help table at all): then
// the installed copy stands in, as help would otherwise say "Not Found!" of a file
// that is there. A sound file that is too short still turns help off.
std::optional<std::filesystem::path> help_file(
    const Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  auto path = find_help_file(rt, installed);
  if (!path || help_record_count(*path)) return path;
  for (const std::filesystem::path& dir : installed) {
    std::filesystem::path copy = dir / std::string(kHelpFileName);
    std::error_code ec;
    if (copy != *path && std::filesystem::is_regular_file(copy, ec) && help_record_count(copy))
      return copy;
  }
  return path;
}

}  // namespace

bool check_help_file(Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  rt.pub.HELPON = false;
  rt.pub.HLPARRAY.clear();
  if (auto path = help_file(rt, installed)) {
    auto count = help_record_count(*path);
    rt.pub.HELPON = count && usable(*count);
  }
  return rt.pub.HELPON;
}

void load_help_texts(Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  rt.pub.HLPARRAY.clear();
  if (!rt.pub.HELPON) return;
  auto path = help_file(rt, installed);
  auto lines = path ? read_help_file(*path) : std::nullopt;
  if (!lines || !usable(static_cast<std::uint32_t>(lines->size()))) {
    rt.pub.HELPON = false;
    return;
  }
  rt.pub.HLPARRAY = std::move(*lines);
}

void load_help(Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  if (check_help_file(rt, installed)) load_help_texts(rt, installed);
}

}  // namespace reelix
