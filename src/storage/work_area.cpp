#include "storage/work_area.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/drive_letters.h"
#include "storage/fault.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void corrupted(const fs::path& path) {
  throw file_fault(FaultKind::database, "index file corrupted", "SET INDEX",
                   path.filename().string(), FaultCause::damaged);
}

// Index faults reach the caller as a corrupted index naming the file, except the
// file's own failures (a full disk, an open error), which say what really failed.
template <typename Fn>
auto on_index(const fs::path& path, Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const RuntimeFault& e) {
    if (e.kind == FaultKind::open || e.cause == FaultCause::io) throw;
    corrupted(path);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    corrupted(path);
  }
}

std::string fit(std::string key, std::size_t length) {
  key.resize(length, ' ');
  return key;
}

}  // namespace

WorkArea::WorkArea() : today_(host_today) {}

WorkArea::WorkArea(TodayFn today, FaultPlan* faults)
    : today_(today ? std::move(today) : TodayFn(host_today)), faults_(faults) {}

WorkArea::~WorkArea() {
  try {
    close();
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
    // Destructors cannot report; every confirmed change is on disk already.
  }
}

void WorkArea::set_today(TodayFn today) {
  today_ = today ? std::move(today) : TodayFn(host_today);
}

Table& WorkArea::open_table_or_fault() {
  if (!table_.is_open()) throw RuntimeFault(FaultKind::database, "database required");
  return table_;
}

const Table& WorkArea::open_table_or_fault() const {
  if (!table_.is_open()) throw RuntimeFault(FaultKind::database, "database required");
  return table_;
}

const Table& WorkArea::table() const {
  return open_table_or_fault();
}

void WorkArea::open_table(const fs::path& path) {
  close();
  table_ = Table::open(path, today_, File::Mode::read_write, faults_);
  found_ = false;
  condition_ = nullptr;
  if (table_.record_count() == 0)
    place_phantom();
  else
    place_record(1);
}

void WorkArea::open_slot(Slot& slot) {
  slot.key_text = slot.file.key_text();
  slot.key.reset();
  // A text we cannot compute still allows reading in that order; a change faults then.
  try {
    slot.key.emplace(key_expression(slot.key_text), table_);
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
  }
}

void WorkArea::add_index(const fs::path& path) {
  Table& t = open_table_or_fault();
  if (indexes_.size() >= max_indexes)
    throw RuntimeFault(FaultKind::database, "too many indexes", "SET INDEX",
                       path.filename().string());
  IndexFile file = on_index(path, [&] { return IndexFile::open(path, t.record_count(), faults_); });
  Slot slot{path, std::move(file), std::nullopt, {}};
  open_slot(slot);
  indexes_.push_back(std::move(slot));
  if (indexes_.size() == 1) {
    order_ = 1;
    here_key_.reset();
    here_.reset();
  }
}

void WorkArea::set_order(std::size_t n) {
  open_table_or_fault();
  if (n > indexes_.size())
    throw RuntimeFault(FaultKind::database, "index not open", "SET ORDER", std::to_string(n));
  order_ = n;
  here_key_.reset();
  here_.reset();
}

std::string WorkArea::index_key_text() const {
  open_table_or_fault();
  return order_ == 0 ? std::string() : indexes_[order_ - 1].key_text;
}

IndexFile& WorkArea::controlling() {
  return indexes_.at(order_ - 1).file;
}

const BoundKey& WorkArea::key_of(const Slot& slot) const {
  if (!slot.key) {
    // Rethrows the reason: an unknown expression or a field the table lacks.
    BoundKey bound(key_expression(slot.key_text), table_);
    (void)bound;
    throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", slot.key_text);
  }
  return *slot.key;
}

std::string WorkArea::key_for(const Slot& slot, std::string_view record) const {
  return fit(key_of(slot)(record), slot.file.key_length());
}

void WorkArea::place_phantom() {
  recno_ = table_.record_count() + 1;
  eof_ = true;
  bof_ = table_.record_count() == 0;
  here_key_.reset();
  here_.reset();
}

void WorkArea::place(const IndexFile::Cursor& c) {
  const IndexEntry& e = c.entry();
  if (e.recno < 1 || e.recno > table_.record_count()) {
    indexes_[order_ - 1].file.mark_damaged();  // rebuilt at the next start-up
    corrupted(indexes_[order_ - 1].path);
  }
  recno_ = e.recno;
  bof_ = false;
  eof_ = false;
  here_key_ = e.key;
  here_ = c;
}

void WorkArea::place_record(std::uint32_t recno) {
  recno_ = recno;
  bof_ = false;
  eof_ = false;
  here_key_.reset();
  here_.reset();
}

IndexFile::Cursor WorkArea::cursor_here() {
  Slot& slot = indexes_[order_ - 1];
  if (here_) return *here_;
  if (!here_key_) here_key_ = key_for(slot, table_.read_record(recno_));
  IndexFile::Cursor c = on_index(slot.path, [&] { return slot.file.find(*here_key_, recno_); });
  if (!c.valid()) {  // the record is missing from its index: rebuilt at the next start-up
    slot.file.mark_damaged();
    corrupted(slot.path);
  }
  here_ = c;
  return c;
}

std::uint32_t WorkArea::record_count() const {
  return open_table_or_fault().record_count();
}

void WorkArea::go_top() {
  go_end(true);
}

void WorkArea::go_bottom() {
  go_end(false);
}

void WorkArea::go_end(bool top) {
  open_table_or_fault();
  if (order_ == 0) {
    if (table_.record_count() == 0)
      place_phantom();
    else
      place_record(top ? 1 : table_.record_count());
    return;
  }
  Slot& slot = indexes_[order_ - 1];
  IndexFile::Cursor c =
      on_index(slot.path, [&] { return top ? slot.file.first() : slot.file.last(); });
  if (c.valid())
    place(c);
  else
    place_phantom();
  if (eof_) bof_ = true;
}

void WorkArea::skip(std::int64_t n) {
  open_table_or_fault();
  const std::uint32_t count = table_.record_count();
  if (count == 0) {
    place_phantom();
    return;
  }
  if (n == 0) {
    bof_ = false;
    return;
  }
  if (order_ == 0) {
    const std::int64_t target = static_cast<std::int64_t>(recno_) + n;
    if (target > static_cast<std::int64_t>(count)) {
      place_phantom();
    } else if (target < 1) {
      place_record(1);
      bof_ = true;
    } else {
      place_record(static_cast<std::uint32_t>(target));
    }
    return;
  }
  Slot& slot = indexes_[order_ - 1];
  on_index(slot.path, [&] {
    if (n > 0) {
      if (eof_) return;  // already on the phantom record
      IndexFile::Cursor c = cursor_here();
      for (std::int64_t i = 0; i < n && c.valid(); ++i) c.next();
      if (c.valid())
        place(c);
      else
        place_phantom();
      return;
    }
    IndexFile::Cursor c;
    std::int64_t steps = -n;
    if (eof_) {
      c = slot.file.last();
      --steps;
    } else {
      c = cursor_here();
    }
    for (std::int64_t i = 0; i < steps && c.valid(); ++i) c.prev();
    if (c.valid()) {
      place(c);
    } else {
      place(slot.file.first());
      bof_ = true;
    }
  });
}

void WorkArea::go_to(std::uint32_t recno) {
  const Table& t = open_table_or_fault();
  if (recno < 1 || recno > t.record_count())
    throw RuntimeFault(FaultKind::database, "record out of range", "GOTO", std::to_string(recno));
  place_record(recno);
}

bool WorkArea::seek(std::string_view key, bool soft_seek) {
  open_table_or_fault();
  if (order_ == 0) throw RuntimeFault(FaultKind::database, "index not open", "SEEK");
  Slot& slot = indexes_[order_ - 1];
  const std::string_view wanted = key.substr(0, slot.file.key_length());
  IndexFile::Cursor c = on_index(slot.path, [&] { return slot.file.lower_bound(wanted); });
  found_ = c.valid() && std::string_view(c.entry().key).substr(0, wanted.size()) == wanted;
  if (found_ || (soft_seek && c.valid()))
    place(c);
  else
    place_phantom();
  bof_ = false;
  return found_;
}

bool WorkArea::run_locate() {
  while (!eof_) {
    if (condition_()) return found_ = true;
    skip(1);
  }
  return found_ = false;
}

bool WorkArea::locate(std::function<bool()> condition) {
  open_table_or_fault();
  condition_ = std::move(condition);
  go_top();
  return run_locate();
}

bool WorkArea::continue_locate() {
  open_table_or_fault();
  if (!condition_) throw RuntimeFault(FaultKind::database, "no locate in effect", "CONTINUE");
  if (!eof_) skip(1);
  return run_locate();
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

void WorkArea::need_record(const char* model) const {
  open_table_or_fault();
  if (!on_record()) throw RuntimeFault(FaultKind::database, "no current record", model);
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

std::string WorkArea::read_field(std::string_view name) const {
  const Table& t = open_table_or_fault();
  std::optional<std::size_t> field = t.field_index(name);
  if (!field)
    throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", std::string(name));
  return read_field(*field);
}

std::string WorkArea::read_field(std::size_t i) const {
  const Table& t = open_table_or_fault();
  if (!on_record()) return std::string(t.field(i).width, ' ');
  return t.read_field(recno_, i);
}

bool WorkArea::deleted() const {
  open_table_or_fault();
  return on_record() && table_.deleted(recno_);
}

void WorkArea::mark_deleted() {
  need_record("DELETE");
  table_.set_deleted(recno_, true);
}

namespace {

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

}  // namespace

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
  builder.sort_all();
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

void WorkArea::pack() {
  Table& t = open_table_or_fault();
  for (const Slot& slot : indexes_) key_of(slot);  // every index can be rebuilt
  // Every index is marked dirty before the table is renumbered, so a crash between
  // the new table and the last index brought up to date leaves the stale ones to be
  // rebuilt. An index is marked by its first change: take one entry out and put it back.
  for (Slot& slot : indexes_) {
    on_index(slot.path, [&] {
      IndexFile::Cursor c = slot.file.first();
      if (!c.valid()) return;
      // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): erased below
      const IndexEntry e = c.entry();
      slot.file.erase(e.key, e.recno);
      slot.file.insert(e.key, e.recno);
    });
  }
  // A few removed records are taken out of each index and the numbers behind them
  // renumbered in place; past a share of the table a rebuild from it is cheaper.
  const std::size_t most = std::max<std::size_t>(64, t.record_count() / 64);
  std::vector<std::uint32_t> removed;
  std::vector<std::vector<std::string>> removed_keys(indexes_.size());
  bool rebuild_all = false;
  t.pack([&](std::uint32_t recno, std::string_view record) {
    if (rebuild_all) return;
    if (removed.size() == most) {
      rebuild_all = true;
      return;
    }
    removed.push_back(recno);
    for (std::size_t i = 0; i < indexes_.size(); ++i)
      removed_keys[i].push_back(key_for(indexes_[i], record));
  });
  std::size_t done = 0;
  try {
    if (rebuild_all) rebuild_every_index(done);
    for (; done < indexes_.size(); ++done) {
      Slot& slot = indexes_[done];
      on_index(slot.path, [&] {
        for (std::size_t k = 0; k < removed.size(); ++k)
          slot.file.erase(removed_keys[done][k], removed[k]);
        slot.file.renumber_after_removal(removed);
      });
    }
  } catch (...) {
    // The old indexes no longer match the renumbered table, and closing them would
    // mark them clean: they go, and the next start-up builds them anew.
    for (std::size_t i = done; i < indexes_.size(); ++i) {
      try {
        File::erase(indexes_[i].path);
      } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
        // The fault already on its way is the one to report.
      }
    }
    throw;
  }
  go_top();
}

void WorkArea::build_index(std::string_view key_text, const fs::path& path) {
  build_indexes({{std::string(key_text), path}});
}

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
    if (!open && std::find(joining.begin(), joining.end(), w.path) == joining.end()) {
      if (indexes_.size() + joining.size() >= max_indexes)
        throw RuntimeFault(FaultKind::database, "too many indexes", "INDEX ON",
                           w.path.filename().string());
      joining.push_back(w.path);
    }
    targets.push_back({w.path, w.key_text, expr.length});
  }
  const std::uint32_t count = t.record_count();
  IndexBuilder builder(std::move(targets), count, build_memory_, faults_);
  scan_records(t, [&](std::string_view record, std::uint32_t recno) {
    for (std::size_t i = 0; i < keys.size(); ++i) builder.add(i, keys[i](record), recno);
  });
  builder.sort_all();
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

std::size_t WorkArea::field_count() const {
  return open_table_or_fault().field_count();
}

Date WorkArea::last_update() const {
  return open_table_or_fault().last_update();
}

void WorkArea::create_table(const fs::path& path, const std::vector<FieldSpec>& fields,
                            Date today) {
  Table::create(path, fields, today);
}

void WorkArea::create_table(const fs::path& path, const std::vector<FieldSpec>& fields) {
  Table::create(path, fields, today_(), faults_);
}

void WorkArea::close() {
  // The table first: its last write is flushed before any index is marked clean and
  // records the table, so a power cut in between leaves indexes that are rebuilt, not
  // clean ones holding a key the table never got.
  std::exception_ptr first;
  std::optional<TableStamp> closed;
  try {
    closed = table_.close();
  } catch (...) {
    first = std::current_exception();
  }
  for (Slot& slot : indexes_) {
    try {
      on_index(slot.path, [&] {
        if (closed && !indexes_doubtful_)
          slot.file.close(*closed);
        else
          slot.file.abandon();
      });
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  indexes_.clear();
  indexes_doubtful_ = false;
  table_ = Table();
  order_ = 0;
  recno_ = 0;
  bof_ = eof_ = true;
  found_ = false;
  here_key_.reset();
  here_.reset();
  condition_ = nullptr;
  if (first) std::rethrow_exception(first);
}

TableStamp WorkArea::table_stamp() const {
  return open_table_or_fault().stamp();
}

bool WorkArea::file_exists(const fs::path& path) {
  return File::exists(path);
}

std::size_t WorkArea::remove_stale_temporaries(const fs::path& path) {
  return File::remove_stale_temporaries(path);
}

bool WorkArea::erase_file(const fs::path& path) {
  return File::erase(path);
}

std::optional<std::uint64_t> WorkArea::free_disk_space(const Drives& drives, int drive_number) {
  return drives.free_bytes(drive_number);
}

}  // namespace reelix
