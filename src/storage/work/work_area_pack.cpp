// Pack: the table rewritten without its deleted records, while every open index is
// brought up to date by renumbering in place; or, past a share of the table removed,
// the indexes rebuilt from one pass over the new table.
#include <algorithm>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

#include "storage/file/file.h"
#include "storage/side_by_side.h"
#include "storage/work/work_area.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

using work_area_detail::on_index;
using work_area_detail::scan_records;
using work_area_detail::write_index_files;

void WorkArea::pack() {
  Table& t = open_table_or_fault();
  for (const Slot& slot : indexes_) key_of(slot);  // every index can be rebuilt
  // Each index is a file of its own: they are marked and brought along side by side.
  // A test's fault plan counts the calls of all the files in one sequence, so under
  // one they go one after another.
  const bool side_by_side = faults_ == nullptr;
  // Every index is marked dirty before the table is renumbered, so a crash between
  // the new table and the last index brought up to date leaves the stale ones to be
  // rebuilt.
  std::exception_ptr failure;
  run_each(
      indexes_.size(), side_by_side,
      [&](std::size_t i) { on_index(indexes_[i].path, [&] { indexes_[i].file.mark_dirty(); }); },
      failure);
  if (failure) std::rethrow_exception(failure);
  // A few removed records are taken out of each index and the numbers behind them
  // renumbered in place; past a share of the table a rebuild from it is cheaper.
  const std::size_t most = std::max<std::size_t>(64, t.record_count() / 64);
  std::vector<std::vector<std::string>> removed_keys(indexes_.size());
  bool rebuild_all = false;
  std::size_t keyed = 0;
  const std::vector<std::uint32_t> removed =
      t.marked_records([&](std::uint32_t /*recno*/, std::string_view record) {
        if (rebuild_all) return;
        if (keyed == most) {
          rebuild_all = true;
          return;
        }
        ++keyed;
        for (std::size_t i = 0; i < indexes_.size(); ++i)
          removed_keys[i].push_back(key_for(indexes_[i], record));
      });
  // The indexes are renumbered while the table is copied: they are dirty until the
  // close, so a crash before the new table is in place has them rebuilt. A failed copy
  // leaves the old table, which renumbered indexes no longer match.
  std::vector<bool> current(indexes_.size(), false);
  bool renumbering = false;
  std::exception_ptr table_failure;
  run_each(
      2, side_by_side && !rebuild_all,
      [&](std::size_t job) {
        if (job == 0) {
          t.pack(removed);
          return;
        }
        if (rebuild_all) return;
        renumbering = true;
        current = run_each(
            indexes_.size(), side_by_side,
            [&](std::size_t i) {
              Slot& slot = indexes_[i];
              on_index(slot.path, [&] {
                for (std::size_t k = 0; k < removed.size(); ++k)
                  slot.file.erase(removed_keys[i][k], removed[k]);
                slot.file.renumber_after_removal(removed);
              });
            },
            failure);
      },
      table_failure);
  if (table_failure) {
    if (renumbering) {
      for (std::size_t i = 0; i < indexes_.size(); ++i) erase_index_file(indexes_[i].path);
    }
    std::rethrow_exception(table_failure);
  }
  if (rebuild_all) {
    std::size_t done = 0;
    try {
      rebuild_every_index(done);
    } catch (...) {
      failure = std::current_exception();
    }
    std::fill_n(current.begin(), done, true);
  }
  if (failure) {
    // The old indexes no longer match the renumbered table, and closing them would
    // mark them clean: they go, and the next start-up builds them anew.
    for (std::size_t i = 0; i < indexes_.size(); ++i)
      if (!current[i]) erase_index_file(indexes_[i].path);
    std::rethrow_exception(failure);
  }
  go_top();
}

void WorkArea::erase_index_file(const std::filesystem::path& path) {
  try {
    File::erase(path);
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
    // The fault already on its way is the one to report.
  }
}

void WorkArea::rebuild_every_index(std::size_t& done) {
  std::vector<IndexBuilder::Target> targets;
  std::vector<const BoundKey*> keys;
  for (const Slot& slot : indexes_) {
    keys.push_back(&key_of(slot));
    targets.push_back({slot.path, slot.key_text, slot.file.key_length()});
  }
  const std::uint32_t count = table_.record_count();
  IndexBuilder builder(std::move(targets), count, build_memory_, faults_);
  std::string key;
  scan_records(table_, [&](std::string_view record, std::uint32_t recno) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      keys[i]->key_into(record, key);
      builder.add(i, key, recno);
    }
  });
  write_index_files(builder, [&](std::size_t i) { return indexes_[i].path; });
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    Slot& slot = indexes_[i];
    // The old file stays open until the new one is in place: closing it first would
    // mark it clean while it no longer matches the table. Closed after the rename, its
    // clean mark lands in the replaced file, and a failure to write it still counts.
    on_index(slot.path, [&] {
      builder.write(i);
      slot.file.close();
      slot.file = IndexFile::open(slot.path, count, faults_);
    });
    open_slot(slot);
    done = i + 1;
  }
}

}  // namespace reelix
