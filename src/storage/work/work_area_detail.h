// What the work area's source files share and nothing else uses: index faults told
// apart from the file's own failures, the writing of a build's new files, and the one
// pass over a table in record order that the builds and the pack read it by.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/fault.h"
#include "storage/index/index_builder.h"
#include "storage/table/table.h"

namespace reelix::work_area_detail {

[[noreturn]] inline void corrupted(const std::filesystem::path& path) {
  throw file_fault(FaultKind::database, "index file corrupted", "SET INDEX",
                   path.filename().string(), FaultCause::damaged);
}

// Index faults reach the caller as a corrupted index naming the file, except the
// file's own failures (a full disk, an open error), which say what really failed.
// Anything that is not a RuntimeFault is a fault of the program, not of the file, and
// goes on as it is.
template <typename Fn>
auto on_index(const std::filesystem::path& path, Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const RuntimeFault& e) {
    if (e.kind == FaultKind::open || e.cause == FaultCause::io) throw;
    corrupted(path);
  }
}

// Writes the build's new index files side by side; a fault of one comes out as
// on_index gives it for that file, before any new file is put in place.
template <typename PathOf>
void write_index_files(IndexBuilder& builder, PathOf&& path_of) {
  builder.write_all();
  if (const std::optional<std::size_t> failed = builder.failed_target())
    on_index(path_of(*failed), [&] { builder.write(*failed); });
}

// Reads the table once, in record order and in large blocks, handing each record to
// `each` with its number.
template <typename Each>
void scan_records(const Table& t, Each&& each) {
  const std::uint32_t count = t.record_count();
  const std::size_t width = t.record_length();
  const auto block = static_cast<std::uint32_t>(std::max<std::size_t>(1, (1U << 20) / width));
  for (std::uint32_t first = 1; first <= count; first += block) {
    const std::uint32_t n = std::min(block, count - first + 1);
    const std::string records = t.read_records(first, n);
    for (std::uint32_t k = 0; k < n; ++k)
      each(std::string_view(records).substr(k * width, width), first + k);
  }
}

}  // namespace reelix::work_area_detail
