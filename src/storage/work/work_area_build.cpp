// Index builds: the keys of every record not marked deleted from one pass over the
// table, sorted and written as new index files that join the work area.
#include <algorithm>
#include <iterator>
#include <optional>

#include "storage/file/file.h"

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

void WorkArea::build_indexes(const std::vector<IndexToBuild>& wanted) {
  build_indexes(wanted, {});
}

namespace {

// The index files as they were before an append, each under a second name of its own,
// so that the old file can be put back after the new one has taken its place.
class KeptIndexes {
  struct Kept {
    fs::path path;
    std::optional<fs::path> old;
  };

 public:
  explicit KeptIndexes(const std::vector<WorkArea::IndexToBuild>& wanted) {
    std::transform(wanted.begin(), wanted.end(), std::back_inserter(kept_),
                   [](const WorkArea::IndexToBuild& w) {
                     // A linked file is kept, and put back, where the link leads.
                     fs::path real = File::followed(w.path);
                     std::optional<fs::path> old = File::keep_beside(real);
                     return Kept{std::move(real), std::move(old)};
                   });
  }
  ~KeptIndexes() {
    for (const Kept& k : kept_) {
      std::error_code ec;
      if (k.old) fs::remove(*k.old, ec);  // nothing to report: the new file is in place
    }
  }
  KeptIndexes(const KeptIndexes&) = delete;
  KeptIndexes& operator=(const KeptIndexes&) = delete;

  // Each old file back in its place; a file that was not there goes again.
  void put_back() {
    for (Kept& k : kept_) {
      if (k.old) {
        // A rename between two names of one file does nothing: one not replaced yet
        // only loses its second name.
        std::error_code ec;
        if (fs::equivalent(*k.old, k.path, ec))
          File::erase(*k.old);
        else
          File::rename_over(*k.old, k.path);
        k.old.reset();
      } else {
        File::erase(k.path);
      }
    }
  }

 private:
  std::vector<Kept> kept_;
};

}  // namespace

void WorkArea::append_records(const std::vector<std::string>& blocks,
                              const std::vector<IndexToBuild>& wanted,
                              const std::function<bool()>& go_on, const fs::path& replacing) {
  Table& t = open_table_or_fault();
  // The file the new table replaces is kept as the old indexes are, and put back with them.
  std::vector<IndexToBuild> keeping = wanted;
  if (!replacing.empty()) keeping.push_back({{}, replacing});
  const auto stop_if_asked = [&] {
    if (go_on && !go_on())
      throw file_fault(FaultKind::miscellaneous, "stopped", "APPEND", t.path().filename().string(),
                       FaultCause::stopped);
  };
  std::optional<KeptIndexes> kept;
  t.begin_batch();
  try {
    for (const std::string& records : blocks) {
      stop_if_asked();
      t.append_records(records);
    }
    stop_if_asked();
    build_indexes(wanted, [&] {
      stop_if_asked();
      kept.emplace(keeping);
    });
    stop_if_asked();
    t.commit_batch();
    // Every file is closed inside the change, so that a fault in a close undoes it too;
    // the table's commit wrote what its close would.
    const TableStamp closed = t.stamp();
    for (Slot& slot : indexes_) on_index(slot.path, [&] { slot.file.close(closed); });
    if (!replacing.empty()) {
      stop_if_asked();
      File::rename_over(t.path(), replacing, faults_);
    }
  } catch (...) {
    // The new index files leave the work area before the old ones come back.
    for (Slot& slot : indexes_) slot.file.abandon();
    indexes_.clear();
    order_ = 0;
    try {
      if (kept) kept->put_back();
      t.roll_back_batch();
    } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
      // The first fault is the one to report; the table's pending mark is still on
      // disk, so the next open cuts it back all the same.
    }
    place_phantom();
    throw;
  }
  t.end_batch();
  close();
}

void WorkArea::build_indexes(const std::vector<IndexToBuild>& wanted,
                             const std::function<void()>& in_place) {
  Table& t = open_table_or_fault();
  std::vector<BoundKey> keys;
  std::vector<IndexBuilder::Target> targets;
  std::vector<fs::path> joining;  // the paths not open yet, each once
  for (const IndexToBuild& w : wanted) {
    const KeyExpression& expr = key_expression(w.key_text);
    keys.emplace_back(expr, t);
    const bool open = std::any_of(indexes_.begin(), indexes_.end(),
                                  [&](const Slot& s) { return s.path == w.path; });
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
  std::string key;
  scan_records(t, [&](std::string_view record, std::uint32_t recno) {
    if (record[0] == dbf::deleted_mark) return;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      keys[i].key_into(record, key);
      builder.add(i, key, recno);
    }
  });
  write_index_files(builder, [&](std::size_t i) { return wanted[i].path; });
  if (in_place) in_place();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const fs::path& path = wanted[i].path;
    auto same = std::find_if(indexes_.begin(), indexes_.end(),
                             [&](const Slot& s) { return s.path == path; });
    if (same != indexes_.end()) on_index(path, [&] { same->file.close(); });
    on_index(path, [&] { builder.write(i); });
    IndexFile file = on_index(path, [&] { return IndexFile::open(path, count, faults_); });
    std::size_t slot_number = 0;
    if (same != indexes_.end()) {
      same->file = std::move(file);
      open_slot(*same);
      slot_number = static_cast<std::size_t>(same - indexes_.begin()) + 1;
    } else {
      Slot slot{path, std::move(file), std::nullopt, {}};
      open_slot(slot);
      indexes_.push_back(std::move(slot));
      slot_number = indexes_.size();
    }
    set_order(slot_number);
  }
  go_top();
}

}  // namespace reelix
