// The work area's table and record cursor: opening and closing, moves in record or
// index order, seek and locate, and reading the current record.
#include "storage/work/work_area.h"

#include <exception>
#include <utility>

#include "storage/fault.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

namespace fs = std::filesystem;
using work_area_detail::corrupted;
using work_area_detail::on_index;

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

std::uint32_t WorkArea::record_count() const {
  return open_table_or_fault().record_count();
}

std::size_t WorkArea::field_count() const {
  return open_table_or_fault().field_count();
}

Date WorkArea::last_update() const {
  return open_table_or_fault().last_update();
}

TableStamp WorkArea::table_stamp() const {
  return open_table_or_fault().stamp();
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

void WorkArea::place_phantom() {
  recno_ = table_.record_count() + 1;
  eof_ = true;
  bof_ = table_.record_count() == 0;
  here_key_.reset();
  here_.reset();
}

void WorkArea::place(const IndexFile::Cursor& c) {
  const IndexEntry& e = c.entry();
  if (e.recno < 1 || e.recno > table_.record_count()) corrupted(indexes_[order_ - 1].path);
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
  if (!c.valid()) corrupted(slot.path);  // the record is missing from its index
  here_ = c;
  return c;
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

std::string WorkArea::read_field(std::string_view name) const {
  const Table& t = open_table_or_fault();
  std::optional<std::size_t> field = t.field_index(name);
  if (!field)
    throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", std::string(name));
  return read_field(*field);
}

std::string WorkArea::read_field(std::size_t i) const {
  return std::string(field_view(i));
}

std::string_view WorkArea::blank_field(std::size_t i) const {
  const Table& t = open_table_or_fault();
  static const std::string blanks(255, ' ');  // the widest field there can be
  return std::string_view(blanks).substr(0, t.field(i).width);
}

bool WorkArea::deleted() const {
  open_table_or_fault();
  return on_record() && table_.deleted(recno_);
}

}  // namespace reelix
