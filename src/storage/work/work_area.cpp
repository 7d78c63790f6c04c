// The work area's table and record cursor: opening and closing, moves in record or
// index order, seek and locate, and reading the current record.
#include "storage/work/work_area.h"

#include <exception>
#include <utility>

#include "storage/fault.h"
#include "storage/table/table_format.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

namespace fs = std::filesystem;
using work_area_detail::corrupted;
using work_area_detail::on_index;
using work_area_detail::scan_records;

WorkArea::WorkArea() : today_(host_today) {}

// An empty function falls back to the host's clock, so today_ can be called without a test.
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

// The old table is closed before the new one is opened. When the open throws, the work area is
// therefore left with no table, not with the former one.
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

std::uint32_t WorkArea::live_count() const {
  const Table& t = open_table_or_fault();
  if (!indexes_.empty()) return static_cast<std::uint32_t>(indexes_.front().file.size());
  std::uint32_t live = 0;
  scan_records(t, [&live](std::string_view record, std::uint32_t) {
    live += record[0] == dbf::deleted_mark ? 0 : 1;
  });
  return live;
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

// Being static, this form has no work area to take a clock or a fault plan from: the caller passes
// the date, and no plan reaches the table.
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
  // Stays empty when closing the table throws or yields no stamp; the indexes below are then
  // abandoned, since there is no table state they could vouch for.
  std::optional<TableStamp> closed;
  try {
    closed = table_.close();
  } catch (...) {
    // Only the first failure is kept. The rest of the closing still runs, so one bad file does not
    // leave the others open.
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
  // Rethrown last, when every member is already reset: even after a fault the work area is empty
  // and can open another table.
  if (first) std::rethrow_exception(first);
}

// The phantom's number is one past the last record, so on_record() is false there. The begin flag
// is set only for an empty table; callers that need it in other cases set it after this call.
void WorkArea::place_phantom() {
  recno_ = table_.record_count() + 1;
  eof_ = true;
  bof_ = table_.record_count() == 0;
  here_key_.reset();
  here_.reset();
}

WorkArea::Slot& WorkArea::slot_of(std::size_t order, const char* model) {
  open_table_or_fault();
  if (order == 0 || order > indexes_.size())
    throw RuntimeFault(FaultKind::database, "index not open", model, std::to_string(order));
  return indexes_[order - 1];
}

std::uint32_t WorkArea::checked_recno(std::size_t order, const IndexFile::Cursor& c) {
  const std::uint32_t entry_recno = c.entry().recno;
  if (entry_recno < 1 || entry_recno > table_.record_count()) {
    Slot& slot = indexes_[order - 1];
    slot.file.mark_damaged();  // rebuilt at the next start-up
    corrupted(slot.path);
  }
  return entry_recno;
}

IndexFile::Cursor WorkArea::seek_in(std::size_t order, std::string_view key, bool& found) {
  Slot& slot = slot_of(order, "SEEK");
  // The index holds keys in their stored form (text as collation keys): so is the sought.
  const std::string sought = slot.key ? slot.key->seek_key(key) : std::string(key);
  const std::string_view wanted = std::string_view(sought).substr(0, slot.file.key_length());
  IndexFile::Cursor c = on_index(slot.path, [&] { return slot.file.lower_bound(wanted); });
  found = c.valid() && std::string_view(c.entry().key).substr(0, wanted.size()) == wanted;
  return c;
}

void WorkArea::place(const IndexFile::Cursor& c) {
  recno_ = checked_recno(order_, c);
  bof_ = false;
  eof_ = false;
  here_key_ = c.entry().key;
  here_ = c;
}

// Takes any record number without a check, so callers pass one in range. The cached key and cursor
// belong to the former record and must go; cursor_here() finds them again when an index move needs
// them.
void WorkArea::place_record(std::uint32_t recno) {
  recno_ = recno;
  bof_ = false;
  eof_ = false;
  here_key_.reset();
  here_.reset();
}

// Tries the cheapest source first: the cached cursor, then the cached key, then a key built from
// the record itself. Key and record number are looked up together, which tells records with equal
// keys apart. Must not be called on the phantom record, which has nothing to read.
IndexFile::Cursor WorkArea::cursor_here(bool& between) {
  between = false;
  Slot& slot = indexes_[order_ - 1];
  if (here_) return *here_;
  if (!here_key_) here_key_ = key_for(slot, table_.read_record(recno_));
  IndexFile::Cursor c = on_index(slot.path, [&] { return slot.file.find(*here_key_, recno_); });
  if (c.valid()) {
    here_ = c;
    return c;
  }
  if (!table_.deleted(recno_)) {  // a live record missing from its index: rebuilt at next start
    slot.file.mark_damaged();
    corrupted(slot.path);
  }
  between = true;
  return on_index(slot.path, [&] { return slot.file.lower_bound(*here_key_, recno_); });
}

// Both ends are tested on every step, so a start of 0 or of one past the last record simply gives
// 0. Going backwards, the count down stops at 0 before it could wrap.
std::uint32_t WorkArea::live_record(std::uint32_t from, bool forward) const {
  const std::uint32_t count = table_.record_count();
  for (std::uint32_t r = from; r >= 1 && r <= count; forward ? ++r : --r)
    if (!table_.deleted(r)) return r;
  return 0;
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
    const std::uint32_t r = top ? live_record(1, true) : live_record(table_.record_count(), false);
    if (r == 0)
      place_phantom();
    else
      place_record(r);
  } else {
    Slot& slot = indexes_[order_ - 1];
    IndexFile::Cursor c =
        on_index(slot.path, [&] { return top ? slot.file.first() : slot.file.last(); });
    if (c.valid())
      place(c);
    else
      place_phantom();
  }
  // No record can be shown, so both edge flags are set, also when the table has records but all
  // are marked deleted.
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
    // A skip of 0 stays put but clears the begin flag; the end flag is left alone.
    bof_ = false;
    return;
  }
  if (order_ == 0) {
    skip_in_record_order(n);
    return;
  }
  Slot& slot = indexes_[order_ - 1];
  on_index(slot.path, [&] {
    bool between = false;
    if (n > 0) {
      if (eof_) return;  // already on the phantom record
      IndexFile::Cursor c = cursor_here(between);
      // From a record with no entry, the entry after it is the first step.
      for (std::int64_t i = between ? 1 : 0; i < n && c.valid(); ++i) c.next();
      if (c.valid())
        place(c);
      else
        place_phantom();
      return;
    }
    IndexFile::Cursor c;
    // Going back from the phantom, the last entry is itself the first step: skip(-3) there takes
    // last() and then two prev() calls. The same holds for a marked record with no entry behind
    // it. When there is an entry behind it, the cursor stands on that one and the full count of
    // prev() calls is right.
    std::int64_t steps = -n;
    if (!eof_) c = cursor_here(between);
    if (eof_ || (between && !c.valid())) {
      c = slot.file.last();
      --steps;
    }
    for (std::int64_t i = 0; i < steps && c.valid(); ++i) c.prev();
    if (c.valid()) {
      place(c);
      return;
    }
    // The move ran off the front, so it stops on the first entry. The begin flag is set after the
    // placing because place() clears it.
    const IndexFile::Cursor first = slot.file.first();
    if (first.valid())
      place(first);
    else
      place_phantom();  // every record is marked deleted
    bof_ = true;
  });
}

// The phantom counts as position record_count() + 1, so one step back from it tests the last
// record first. Marked records use up no step: with record 3 of 5 marked, a skip of 1 from record
// 2 lands on 4.
void WorkArea::skip_in_record_order(std::int64_t n) {
  std::uint32_t at = eof_ ? table_.record_count() + 1 : recno_;
  if (n > 0) {
    // A 0 from live_record() must end the loop, or the next step would start again from record 1.
    for (std::int64_t i = 0; i < n && at != 0; ++i) at = live_record(at + 1, true);
    if (at == 0)
      place_phantom();
    else
      place_record(at);
    return;
  }
  for (std::int64_t i = 0; i < -n; ++i) {
    // Here `at` is at least 1, so the subtraction cannot wrap; from record 1 the search starts at
    // 0 and finds nothing.
    const std::uint32_t before = live_record(at - 1, false);
    if (before == 0) {
      const std::uint32_t first = live_record(1, true);
      if (first == 0)
        place_phantom();  // every record is marked deleted
      else
        place_record(first);
      bof_ = true;
      return;
    }
    at = before;
  }
  place_record(at);
}

// Marked records are accepted too. The order in force stays, and a later skip() goes on from this
// record's place in it.
void WorkArea::go_to(std::uint32_t recno) {
  const Table& t = open_table_or_fault();
  if (recno < 1 || recno > t.record_count())
    throw RuntimeFault(FaultKind::database, "record out of range", "GOTO", std::to_string(recno));
  place_record(recno);
}

bool WorkArea::seek(std::string_view key, bool soft_seek) {
  open_table_or_fault();
  if (order_ == 0) throw RuntimeFault(FaultKind::database, "index not open", "SEEK");
  const IndexFile::Cursor c = seek_in(order_, key, found_);
  if (found_ || (soft_seek && c.valid()))
    place(c);
  else
    place_phantom();
  bof_ = false;
  return found_;
}

// Tests the current record before moving, so the caller decides where the search starts. A hit
// leaves the work area on the matching record, a miss on the phantom.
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
  // Steps off the last hit, which would otherwise match again. At the end there is nothing to step
  // from, and the search just reports not found.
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
  // One string serves every call and lives as long as the program, so the returned view does not
  // dangle.
  static const std::string blanks(255, ' ');  // the widest field there can be
  return std::string_view(blanks).substr(0, t.field(i).width);
}

bool WorkArea::deleted() const {
  open_table_or_fault();
  // The phantom record has no mark to read and counts as not deleted.
  return on_record() && table_.deleted(recno_);
}

}  // namespace reelix
