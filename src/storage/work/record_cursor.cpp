#include "storage/work/record_cursor.h"

#include "storage/fault.h"
#include "storage/work/work_area.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

using work_area_detail::on_index;

RecordCursor::RecordCursor(WorkArea& work) : RecordCursor(work, work.current_order()) {}

RecordCursor::RecordCursor(WorkArea& work, std::size_t order) : work_(&work), order_(order) {
  work.slot_of(order, "CURSOR");
}

void RecordCursor::land(const IndexFile::Cursor& c) {
  at_ = c;
  recno_ = c.valid() ? work_->checked_recno(order_, c) : 0;
}

bool RecordCursor::first() {
  WorkArea::Slot& slot = work_->slot_of(order_, "GO TOP");
  land(on_index(slot.path, [&] { return slot.file.first(); }));
  return on_entry();
}

bool RecordCursor::last() {
  WorkArea::Slot& slot = work_->slot_of(order_, "GO BOTTOM");
  land(on_index(slot.path, [&] { return slot.file.last(); }));
  return on_entry();
}

bool RecordCursor::seek(std::string_view key, bool soft_seek) {
  bool found = false;
  const IndexFile::Cursor c = work_->seek_in(order_, key, found);
  land(found || soft_seek ? c : IndexFile::Cursor());
  return found;
}

bool RecordCursor::step(bool forward) {
  if (!on_entry()) return false;
  const WorkArea::Slot& slot = work_->slot_of(order_, "SKIP");
  IndexFile::Cursor c = at_;
  on_index(slot.path, [&] { forward ? c.next() : c.prev(); });
  if (!c.valid()) return false;
  land(c);
  return true;
}

bool RecordCursor::next() {
  return step(true);
}

bool RecordCursor::prev() {
  return step(false);
}

std::int64_t RecordCursor::skip(std::int64_t n) {
  std::int64_t moved = 0;
  while (moved < (n < 0 ? -n : n) && step(n > 0)) ++moved;
  return moved;
}

std::uint32_t RecordCursor::recno() const {
  if (!on_entry()) throw RuntimeFault(FaultKind::database, "no current record", "CURSOR");
  return recno_;
}

std::string RecordCursor::read_field(std::string_view name) const {
  const std::optional<std::size_t> field = work_->table().field_index(name);
  if (!field)
    throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", std::string(name));
  return read_field(*field);
}

std::string RecordCursor::read_field(std::size_t i) const {
  return std::string(work_->table().field_view(recno(), i));
}

bool RecordCursor::operator==(const RecordCursor& other) const {
  return work_ == other.work_ && order_ == other.order_ && recno_ == other.recno_;
}

}  // namespace reelix
