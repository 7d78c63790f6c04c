// RecordCursor: a position of its own in one of the work area's indexes, for a list
// that reads records in index order: it moves and reads without touching the work
// area's record pointer, and copies as a value. It is made for reading: the lists that
// use one change nothing while it is open (after a change, position it anew).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/index/index.h"

namespace reelix {

class WorkArea;

class RecordCursor {
 public:
  // On no entry of the controlling index, or of index `order` (1 .. index_count());
  // record order, or an order not open, is RuntimeFault(database, "index not open").
  explicit RecordCursor(WorkArea& work);
  RecordCursor(WorkArea& work, std::size_t order);

  // The first or last entry; false, on no entry, when the index is empty.
  bool first();
  bool last();
  // As WorkArea::seek: `key` compared over its own length, true on the first entry with
  // it. A miss is false: on the first greater key with soft seek (no entry when there is
  // none), on no entry without.
  bool seek(std::string_view key, bool soft_seek = false);
  // One entry on or back; false, and the cursor stays, when there is none.
  bool next();
  bool prev();
  // Up to |n| entries on (back when n < 0), stopping at the last or the first entry;
  // returns the count moved.
  std::int64_t skip(std::int64_t n);

  bool on_entry() const { return at_.valid(); }
  std::uint32_t recno() const;  // of the entry; faults on no entry
  // The entry's record, as WorkArea::read_field reads the current one.
  std::string read_field(std::string_view name) const;
  std::string read_field(std::size_t i) const;

  // The same entry, or both on none.
  bool operator==(const RecordCursor& other) const;

 private:
  void land(const IndexFile::Cursor& c);
  bool step(bool forward);

  WorkArea* work_;
  std::size_t order_;
  IndexFile::Cursor at_;
  std::uint32_t recno_ = 0;
};

}  // namespace reelix
