// WorkArea: the one open table with up to four indexes, the controlling order, the
// current record and the begin/end-of-file flags (a phantom blank record follows the
// last). Every change goes to the table and to every open index at once. A record
// marked deleted, by this program or another, is hidden: no index holds it and moves
// in record order pass over it; only go_to() reaches it, and deleted() tells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/index/index.h"
#include "storage/index/index_builder.h"
#include "storage/index/key_expressions.h"
#include "storage/table/table.h"

namespace reelix {

class Drives;
class RecordCursor;

class WorkArea {
 public:
  static constexpr std::size_t max_indexes = 4;

  WorkArea();  // dates from the host clock
  // `faults` (tests only) goes to every file the work area opens or writes.
  explicit WorkArea(TodayFn today, FaultPlan* faults = nullptr);
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  void set_today(TodayFn today);  // for the tables opened from now on
  // The plan given at construction, for the other catalogue files written (tests only).
  FaultPlan* fault_plan() const { return faults_; }

  // Closes whatever was open; then on record 1 (both edge flags when empty).
  void open_table(const std::filesystem::path& path);
  bool is_open() const { return table_.is_open(); }
  // The k-th index added is order k; the first one added controls. The record stays.
  void add_index(const std::filesystem::path& path);
  void set_order(std::size_t n);  // 0 = record order; the record stays
  std::size_t current_order() const { return order_; }
  std::size_t index_count() const { return indexes_.size(); }
  std::string index_key_text() const;  // of the controlling index; "" in record order
  // Keys every record not marked deleted into a new file over `path`, opened and
  // controlling; then at the top.
  void build_index(std::string_view key_text, const std::filesystem::path& path);
  struct IndexToBuild {
    std::string key_text;
    std::filesystem::path path;
  };
  // As build_index for each in turn, from one pass over the table: every key is
  // checked before anything is read, and the last file built controls.
  void build_indexes(const std::vector<IndexToBuild>& wanted);
  // Appends whole records (deletion flag first, the open table's layout, code page
  // 437) and builds `wanted` anew over the table with them, as one change: the records
  // are counted only once every new index file is written, and a fault anywhere puts
  // the table and the index files back as they were, byte for byte, before it comes
  // out. `go_on` is asked between steps; false stops and undoes the change as a fault
  // would, with a RuntimeFault of cause `stopped`. The work area is closed after it,
  // every file of the change written and closed. With `replacing`, the open table is a
  // new one beside that file, and takes its place as the change's last step; a fault
  // up to then leaves the old file where it was.
  void append_records(const std::vector<std::string>& blocks,
                      const std::vector<IndexToBuild>& wanted,
                      const std::function<bool()>& go_on = {},
                      const std::filesystem::path& replacing = {});
  // The memory the keys of one build may take before sorted runs go to scratch files.
  void set_build_memory(std::size_t bytes) { build_memory_ = bytes; }

  void go_top();
  void go_bottom();
  void skip(std::int64_t n = 1);
  void go_to(std::uint32_t recno);
  std::uint32_t recno() const { return recno_; }
  std::uint32_t record_count() const;  // in the file, marked deleted or not
  // The records not marked deleted: the entries of an open index, which holds just
  // those; with no index open, counted by a pass over the table.
  std::uint32_t live_count() const;
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  bool found() const { return found_; }

  // Compares `key` over its own length in the controlling index. A hit goes to the
  // first record with that key; a miss goes to the end, or with soft seek to the first
  // greater key. Returns the found flag.
  bool seek(std::string_view key, bool soft_seek = false);
  // Tests records from the top (in the controlling order), the condition once per
  // record tested, with the work area on that record. Returns the found flag.
  bool locate(std::function<bool()> condition);
  bool continue_locate();

  void append_blank();
  // A blank record already marked deleted, in no index: it becomes an entry only when
  // recall() is called on it, so a crash before that leaves nothing anyone sees.
  void append_deleted_blank();
  // Unknown names are RuntimeFault(undefined, ...). The phantom record has no fields
  // to write: a store there is a database fault.
  void store_field(std::string_view name, std::string_view value);
  std::string read_field(std::string_view name) const;  // the phantom record is blank
  std::string read_field(std::size_t i) const;
  // The current record's field where the table holds it, for a test of every record in
  // a scan: no copy is made. Valid until the work area moves or changes anything; the
  // phantom record's fields are blank.
  std::string_view field_view(std::size_t i) const {
    return on_record() ? table_.field_view(recno_, i) : blank_field(i);
  }
  bool deleted() const;
  // The mark is the deletion: every open index is marked dirty before it is written
  // and lets go of the record's keys after, so a crash anywhere in between leaves the
  // record hidden once the indexes are rebuilt.
  void mark_deleted();
  // Clears the current record's mark; its keys enter every open index first.
  void recall();
  // Then every open index follows (the entries behind a removed record renumbered in
  // place, or the index rebuilt when many went) and the table is at the top.
  void pack();

  std::size_t field_count() const;
  Date last_update() const;
  const Table& table() const;

  static void create_table(const std::filesystem::path& path, const std::vector<FieldSpec>& fields,
                           Date today);
  void create_table(const std::filesystem::path& path, const std::vector<FieldSpec>& fields);
  // Writes and flushes the table's header, then closes the indexes clean, each
  // recording the table as closed.
  void close();
  TableStamp table_stamp() const;  // of the open table, as it stands now
  void close_all() { close(); }

  // True when a directory entry of that name exists, a link that leads nowhere too.
  static bool file_exists(const std::filesystem::path& path);
  static bool erase_file(const std::filesystem::path& path);
  // Removes what a killed run left of its temporary copies of `path` (an index being
  // rebuilt, a table being packed); returns how many files went.
  static std::size_t remove_stale_temporaries(const std::filesystem::path& path);
  // 0 = the current drive, 1 = A; nothing when the drive is not there.
  static std::optional<std::uint64_t> free_disk_space(const Drives& drives, int drive_number);

 private:
  friend class RecordCursor;  // reads the indexes and the table, never the pointer

  struct Slot {
    std::filesystem::path path;
    IndexFile file;
    std::optional<BoundKey> key;  // nothing when the stored text is not one we know
    std::string key_text;         // as stored, to name in the fault
  };

  Table& open_table_or_fault();
  const Table& open_table_or_fault() const;
  const BoundKey& key_of(const Slot& slot) const;
  std::string key_for(const Slot& slot, std::string_view record) const;
  void open_slot(Slot& slot);
  void place_phantom();
  void go_end(bool top);  // the first (top) or last record in the order in force
  void skip_in_record_order(std::int64_t n);
  void place(const IndexFile::Cursor& c);
  Slot& slot_of(std::size_t order, const char* model);  // 1 .. index_count()
  // The record number of the entry `c` of index `order` is on; one the table lacks
  // marks the index damaged (rebuilt at the next start-up) and faults.
  std::uint32_t checked_recno(std::size_t order, const IndexFile::Cursor& c);
  // The first entry of index `order` whose key, over the sought one's length, is at or
  // after `key`; `found` says whether it has that key.
  IndexFile::Cursor seek_in(std::size_t order, std::string_view key, bool& found);
  void place_record(std::uint32_t recno);
  // The current record's place in the controlling index. A record marked deleted has
  // no entry there: the cursor is then on the entry after where it would stand, and
  // `between` says so.
  IndexFile::Cursor cursor_here(bool& between);
  // The first record not marked deleted from `from` on, forwards or backwards in
  // record order; 0 when there is none.
  std::uint32_t live_record(std::uint32_t from, bool forward) const;
  // The current record's key in each open index, in their order.
  std::vector<std::string> keys_here() const;
  bool on_record() const {
    return table_.is_open() && recno_ >= 1 && recno_ <= table_.record_count();
  }
  void need_record(const char* model) const;
  std::string_view blank_field(std::size_t i) const;  // of the phantom record
  // build_indexes(), with `in_place` called once every new file is written and before
  // the first is put in place.
  void build_indexes(const std::vector<IndexToBuild>& wanted,
                     const std::function<void()>& in_place);
  // Every open index anew from one pass; `done` counts those in place so far.
  void rebuild_every_index(std::size_t& done);
  static void erase_index_file(const std::filesystem::path& path);
  // Best-effort undo of an index change when the table write after it failed.
  static void forget(Slot& slot, const std::string& key, std::uint32_t recno) noexcept;
  static void remember(Slot& slot, const std::string& key, std::uint32_t recno) noexcept;
  bool run_locate();

  TodayFn today_;
  FaultPlan* faults_ = nullptr;
  std::size_t build_memory_ = IndexBuilder::kDefaultMemory;
  Table table_;
  std::vector<Slot> indexes_;
  std::size_t order_ = 0;
  std::uint32_t recno_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  bool found_ = false;
  // The controlling index's entry for the current record, when known: a cursor is
  // re-found from it after any change to the index.
  std::optional<std::string> here_key_;
  std::optional<IndexFile::Cursor> here_;
  std::function<bool()> condition_;
  // A table write failed after the indexes had changed: what reached the table is
  // unknown (a torn write puts down part of a value), so the indexes are not closed
  // clean but left to be rebuilt at the next start-up.
  bool indexes_doubtful_ = false;
};

}  // namespace reelix
