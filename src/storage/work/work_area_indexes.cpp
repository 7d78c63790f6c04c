// The work area's indexes: opening them, the controlling order, and the key each
// index gives a record.
#include <utility>

#include "storage/fault.h"
#include "storage/work/work_area.h"
#include "storage/work/work_area_detail.h"

namespace reelix {

namespace fs = std::filesystem;
using work_area_detail::on_index;

namespace {

std::string fit(std::string key, std::size_t length) {
  key.resize(length, ' ');
  return key;
}

}  // namespace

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
  const Table& t = open_table_or_fault();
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

}  // namespace reelix
