#include "help/help_loader.h"

#include "help/help_file.h"
#include "services/runtime.h"

namespace reelix {

namespace {

bool usable(std::uint32_t records) {
  return records >= kMinHelpRecords;
}

}  // namespace

bool check_help_file(Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  rt.pub.HELPON = false;
  rt.pub.HLPARRAY.clear();
  if (auto path = find_help_file(rt, installed)) {
    auto count = help_record_count(*path);
    rt.pub.HELPON = count && usable(*count);
  }
  return rt.pub.HELPON;
}

void load_help_texts(Runtime& rt, const std::vector<std::filesystem::path>& installed) {
  rt.pub.HLPARRAY.clear();
  if (!rt.pub.HELPON) return;
  auto path = find_help_file(rt, installed);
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
