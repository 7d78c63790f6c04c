// Changes to the current record (append, store, delete mark and recall), which every
// open index follows, and the undo of the index changes when the table write after
// them fails. The indexes hold the records not marked deleted, and only those.
#include <algorithm>
#include <iterator>

#include "storage/fault.h"
#include "storage/work/work_area.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

using work_area_detail::on_index;

void WorkArea::need_record(const char* model) const {
  open_table_or_fault();
  if (!on_record()) throw RuntimeFault(FaultKind::database, "no current record", model);
}

void WorkArea::append_blank() {
  Table& t = open_table_or_fault();
  // Keys first: an index whose expression cannot be computed stops the append before
  // anything is written.
  const std::string blank(t.record_length(), ' ');
  std::vector<std::string> keys;
  keys.reserve(indexes_.size());
  std::transform(indexes_.begin(), indexes_.end(), std::back_inserter(keys),
                 [&](const Slot& slot) { return key_for(slot, blank); });
  // The indexes change before the table: an index's first change marks it dirty on
  // disk, so a crash before the table has the record leaves it to be rebuilt, never
  // clean and short of a record.
  const std::uint32_t added = t.record_count() + 1;
  std::size_t entered = 0;
  try {
    for (; entered < indexes_.size(); ++entered) {
      Slot& slot = indexes_[entered];
      on_index(slot.path, [&] {
        slot.file.set_max_recno(added);
        slot.file.insert(keys[entered], added);
      });
    }
    t.append_blank();
  } catch (...) {
    for (std::size_t i = 0; i < entered; ++i) forget(indexes_[i], keys[i], added);
    indexes_doubtful_ = true;
    throw;
  }
  place_record(added);
  if (order_ != 0) here_key_ = keys[order_ - 1];
}

void WorkArea::append_deleted_blank() {
  Table& t = open_table_or_fault();
  // No index changes: a crash after the append leaves the indexes clean but recording
  // a shorter table, so they are rebuilt, and they would hold nothing of it anyway.
  place_record(t.append_blank(true));
}

std::vector<std::string> WorkArea::keys_here() const {
  const std::string record = table_.read_record(recno_);
  std::vector<std::string> keys;
  keys.reserve(indexes_.size());
  std::transform(indexes_.begin(), indexes_.end(), std::back_inserter(keys),
                 [&](const Slot& slot) { return key_for(slot, record); });
  return keys;
}

void WorkArea::store_field(std::string_view name, std::string_view value) {
  Table& t = open_table_or_fault();
  std::optional<std::size_t> field = t.field_index(name);
  if (!field)
    throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", std::string(name));
  need_record("REPLACE");
  const std::string before = t.read_record(recno_);
  std::string after = before;
  const Field& f = t.field(*field);
  // The keys are made from the text as the table will keep it, in case its code page
  // lacks a character.
  std::string v = t.code_page().as_stored(value.substr(0, f.width));
  v.resize(f.width, ' ');
  after.replace(f.offset, f.width, v);
  if (after == before) return;
  if (t.deleted(recno_)) {
    // In no index: there is nothing for them to follow.
    t.write_field(recno_, *field, v);
    here_key_.reset();
    here_.reset();
    return;
  }
  std::vector<std::string> old_keys;
  std::vector<std::string> new_keys;
  for (const Slot& slot : indexes_) {
    old_keys.push_back(key_for(slot, before));
    new_keys.push_back(key_for(slot, after));
  }
  // Indexes first, as in append_blank(), so that a crash never leaves a clean index
  // holding an old key.
  std::size_t moved = 0;
  try {
    for (; moved < indexes_.size(); ++moved) {
      if (old_keys[moved] == new_keys[moved]) continue;
      Slot& slot = indexes_[moved];
      on_index(slot.path, [&] {
        slot.file.erase(old_keys[moved], recno_);
        slot.file.insert(new_keys[moved], recno_);
      });
    }
    t.write_field(recno_, *field, v);
  } catch (...) {
    for (std::size_t i = 0; i <= moved && i < indexes_.size(); ++i) {
      if (old_keys[i] == new_keys[i]) continue;
      forget(indexes_[i], new_keys[i], recno_);
      remember(indexes_[i], old_keys[i], recno_);
    }
    indexes_doubtful_ = true;
    throw;
  }
  // The record may have moved in the controlling order: re-find it by its new key.
  if (order_ != 0 && old_keys[order_ - 1] != new_keys[order_ - 1]) {
    here_key_ = new_keys[order_ - 1];
    here_.reset();
  }
}

void WorkArea::mark_deleted() {
  need_record("DELETE");
  Table& t = table_;
  if (t.deleted(recno_)) return;
  const std::vector<std::string> keys = keys_here();
  try {
    for (Slot& slot : indexes_) on_index(slot.path, [&] { slot.file.mark_dirty(); });
    t.set_deleted(recno_, true);
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
      Slot& slot = indexes_[i];
      on_index(slot.path, [&] { slot.file.erase(keys[i], recno_); });
    }
  } catch (...) {
    // Whether the mark reached the table is not known: the indexes are rebuilt from it.
    indexes_doubtful_ = true;
    throw;
  }
  here_.reset();
}

void WorkArea::recall() {
  need_record("RECALL");
  Table& t = table_;
  if (!t.deleted(recno_)) return;
  const std::vector<std::string> keys = keys_here();
  // Keys first, as in append_blank(): until the mark is cleared the record is not an
  // entry, and indexes that a crash leaves holding it are dirty and rebuilt.
  std::size_t entered = 0;
  try {
    for (; entered < indexes_.size(); ++entered) {
      Slot& slot = indexes_[entered];
      on_index(slot.path, [&] { slot.file.insert(keys[entered], recno_); });
    }
    t.set_deleted(recno_, false);
  } catch (...) {
    for (std::size_t i = 0; i < entered; ++i) forget(indexes_[i], keys[i], recno_);
    indexes_doubtful_ = true;
    throw;
  }
  here_.reset();
  if (order_ != 0) here_key_ = keys[order_ - 1];
}

void WorkArea::forget(Slot& slot, const std::string& key, std::uint32_t recno) noexcept {
  try {
    slot.file.erase(key, recno);
  } catch (...) {  // NOLINT(bugprone-empty-catch)
    // The first fault is the one reported; the index is dirty and will be rebuilt.
  }
}

void WorkArea::remember(Slot& slot, const std::string& key, std::uint32_t recno) noexcept {
  try {
    slot.file.insert(key, recno);
  } catch (...) {  // NOLINT(bugprone-empty-catch)
    // As in forget(): the index stays dirty and is rebuilt at the next start-up.
  }
}

}  // namespace reelix
