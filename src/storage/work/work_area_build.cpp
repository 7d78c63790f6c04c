// Index builds: the keys of every record not marked deleted from one pass over the
// table, sorted and written as new index files that join the work area.
#include <algorithm>

#include "storage/fault.h"
#include "storage/table/table_format.h"
#include "storage/work/work_area.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

namespace fs = std::filesystem;
using work_area_detail::on_index;
using work_area_detail::scan_records;
using work_area_detail::write_index_files;

void WorkArea::build_index(std::string_view key_text, const fs::path& path) {
  build_indexes({{std::string(key_text), path}});
}

// Works in three stages: check every key and the number of indexes, collect all keys in one pass,
// then write and open the files one by one. A fault in the first stage leaves the open indexes and
// the position untouched.
void WorkArea::build_indexes(const std::vector<IndexToBuild>& wanted) {
  Table& t = open_table_or_fault();
  std::vector<BoundKey> keys;
  std::vector<IndexBuilder::Target> targets;
  std::vector<fs::path> joining;  // the paths not open yet, each once
  for (const IndexToBuild& w : wanted) {
    const KeyExpression& expr = key_expression(w.key_text);
    keys.emplace_back(expr, t);
    const bool open = std::any_of(indexes_.begin(), indexes_.end(),
                                  [&](const Slot& s) { return s.path == w.path; });
    // A path already open, or listed twice, takes one slot. With three indexes open, one new path
    // fits and a second one raises the fault.
    if (!open && std::find(joining.begin(), joining.end(), w.path) == joining.end()) {
      if (indexes_.size() + joining.size() >= max_indexes)
        throw RuntimeFault(FaultKind::database, "too many indexes", "INDEX ON",
                           w.path.filename().string());
      joining.push_back(w.path);
    }
    targets.push_back({w.path, w.key_text, expr.key_length()});
  }
  const std::uint32_t count = t.record_count();
  IndexBuilder builder(std::move(targets), count, build_memory_, faults_);
  // One buffer is reused for every key of every record, which spares an allocation each time.
  std::string key;
  scan_records(t, [&](std::string_view record, std::uint32_t recno) {
    if (record[0] == dbf::deleted_mark) return;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      keys[i].key_into(record, key);
      builder.add(i, key, recno);
    }
  });
  write_index_files(builder, [&](std::size_t i) { return wanted[i].path; });
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const fs::path& path = wanted[i].path;
    // Looked up anew on each round: push_back() below may move the slots, and a path listed twice
    // is open by its second turn.
    auto same = std::find_if(indexes_.begin(), indexes_.end(),
                             [&](const Slot& s) { return s.path == path; });
    // The open file must be closed before the builder writes a new one over its path.
    if (same != indexes_.end()) on_index(path, [&] { same->file.close(); });
    on_index(path, [&] { builder.write(i); });
    IndexFile file = on_index(path, [&] { return IndexFile::open(path, count, faults_); });
    std::size_t slot_number = 0;
    if (same != indexes_.end()) {
      same->file = std::move(file);
      open_slot(*same);
      // Orders count from 1, as 0 means record order. A rebuilt index keeps its slot and so its
      // order number.
      slot_number = static_cast<std::size_t>(same - indexes_.begin()) + 1;
    } else {
      Slot slot{path, std::move(file), std::nullopt, {}};
      // Done before the slot joins the list, so a throw here adds no half-set index.
      open_slot(slot);
      indexes_.push_back(std::move(slot));
      slot_number = indexes_.size();
    }
    // Set on every round, which leaves the last index built in control when go_top() runs.
    set_order(slot_number);
  }
  go_top();
}

}  // namespace reelix
