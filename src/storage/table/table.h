// Table: one dBASE III table file, read and written in place a record at a time (never
// loaded whole). Opening checks every header field against the file before use; a bad
// table is RuntimeFault(database, ...). Stores, appends and deletion marks write at once.
// Whole records past the header's count are taken in, never written over. Records
// marked deleted are read like any other: hiding them is the work area's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "storage/file/file.h"
#include "storage/table/code_page.h"
#include "storage/table/table_format.h"
#include "storage/table/table_stamp.h"

namespace reelix {

struct FieldSpec {
  std::string name;  // up to 10 characters
  char type = 'C';
  int width = 0;  // 1..255
  int decimals = 0;
};

struct Field {
  std::string name;  // as stored in the file (other writers use lower case)
  char type = 'C';
  std::size_t width = 0;
  std::size_t decimals = 0;
  std::size_t offset = 0;  // from the start of the record, after the deletion flag byte
};

using TodayFn = std::function<Date()>;

// Today's date from the host's local clock, for a table that was given no date source.
Date host_today();

class Table {
 public:
  // Writes a new empty table, replacing any file of that name (through a temporary
  // file renamed over it, so a crash leaves the old file or the new one).
  static void create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields,
                     Date today, FaultPlan* faults = nullptr);
  // Throws RuntimeFault(open, ...) when the file cannot be opened and
  // RuntimeFault(database, ...) when it is not a table this program can use. A table
  // opened read_only (a help file installed where the user cannot write) is never changed.
  // `faults` goes to every file the table opens (tests only).
  static Table open(const std::filesystem::path& path, TodayFn today = {},
                    File::Mode mode = File::Mode::read_write, FaultPlan* faults = nullptr);

  Table() = default;
  Table(Table&&) noexcept = default;
  Table& operator=(Table&& other) noexcept;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table();

  bool is_open() const { return file_.is_open(); }
  const std::filesystem::path& path() const { return file_.path(); }

  std::uint32_t record_count() const { return count_; }
  std::size_t field_count() const { return fields_.size(); }
  const Field& field(std::size_t i) const { return fields_.at(i); }
  const std::vector<Field>& fields() const { return fields_; }
  std::optional<std::size_t> field_index(std::string_view name) const;  // any case
  Date last_update() const { return last_update_; }
  std::size_t record_length() const { return record_length_; }
  // The count in the header when it said more records than the file holds (the
  // table shows only the whole records present); nothing when the header was right.
  std::optional<std::uint32_t> clamped_from() const { return clamped_from_; }
  // The count in the header when whole records stood past it and were taken into the
  // table (written back at close); nothing when there were none.
  std::optional<std::uint32_t> adopted_from() const { return adopted_from_; }

  // The code page the table's text is in; records read and fields written go through it,
  // so that callers see and give code page 437 whatever the table holds.
  const CodePage& code_page() const { return page_; }

  // The whole record, deletion flag byte first. recno is 1-based.
  std::string read_record(std::uint32_t recno) const;
  // Records first .. first + n - 1 back to back, for streaming a table a block at a time.
  std::string read_records(std::uint32_t first, std::uint32_t n) const;
  std::string_view field_of(std::string_view record, std::size_t i) const;
  std::string read_field(std::uint32_t recno, std::size_t i) const;
  // The field where the table's read-ahead holds it, for a test of every record that
  // copies none; valid until the next read or write through this table. A record held
  // already is found here, in the caller, with no call and no check beyond the field's.
  std::string_view field_view(std::uint32_t recno, std::size_t i) const {
    const Field& f = fields_.at(i);
    return {record_at(recno).data() + f.offset, f.width};
  }
  // Looked up as field_view() is, for a walk that asks it of every record.
  bool deleted(std::uint32_t recno) const { return record_at(recno)[0] == dbf::deleted_mark; }

  // The value is cut or blank-padded to the field's width.
  void write_field(std::uint32_t recno, std::size_t i, std::string_view value);
  void set_deleted(std::uint32_t recno, bool deleted);
  // Writes a blank record (marked deleted when asked) and the end byte, then the header
  // count; returns the new record's number.
  std::uint32_t append_blank(bool deleted = false);
  // Writes whole records (deletion flag byte first, record_length() bytes each, code
  // page 437) after the last, then the end byte, then the header count that commits
  // them all at once; returns the number of the first. A crash before the count lands
  // leaves them as whole records past it, which the next open takes in.
  std::uint32_t append_records(std::string_view records);
  // An append of many records as one change. begin_batch() marks the header as pending
  // (flushed); append_records() then writes records and the end byte but not the count;
  // commit_batch() writes the count and clears the mark in one write, flushed. Until
  // end_batch() the change can be undone: roll_back_batch() puts the file back byte for
  // byte, and so does a close before commit. A kill before the commit leaves the mark,
  // and the next open cuts the file back to its count.
  // What a kill left of an uncounted append to the table at `path` is cut off, as
  // any open for writing does; a table with none is not opened for writing at all.
  // True when there was one to cut.
  static bool cut_uncounted_append(const std::filesystem::path& path, FaultPlan* faults = nullptr);
  void begin_batch();
  void commit_batch();
  void roll_back_batch();
  void end_batch() { batch_.reset(); }
  bool in_batch() const { return batch_.has_value(); }
  // The numbers of the records marked deleted, in order, from one pass over the
  // table; `each` hears of every one (its number and bytes, code page 437).
  using RemovedFn = std::function<void(std::uint32_t recno, std::string_view record)>;
  std::vector<std::uint32_t> marked_records(const RemovedFn& each = {}) const;
  // Writes the table without the records numbered in `marked` (ascending, as
  // marked_records() gives them) into a new file, flushed and renamed over this one;
  // the table stays open on the new file.
  void pack(const std::vector<std::uint32_t>& marked);
  // Removes every deletion-marked record: pack(marked_records(removed)).
  void pack(const RemovedFn& removed = {});

  // The count and the file as they stand now.
  TableStamp stamp() const;
  // Writes the header (count and, when the table changed, today's date), flushes and
  // closes; returns the stamp of the table as closed. A table opened read_only is
  // never written.
  TableStamp close();

 private:
  std::uint64_t record_offset(std::uint32_t recno) const;
  void check_recno(std::uint32_t recno) const;
  void write_header_count();
  void adopt_tail(std::uint32_t whole);
  void cut_uncounted();
  std::string header_bytes(std::uint32_t count, Date date) const;
  // Records as the file holds them, in the table's own code page.
  std::string raw_records(std::uint32_t first, std::uint32_t n) const;
  void raw_records_into(std::uint32_t first, std::uint32_t n, std::string& out) const;

  // Records read ahead while the table is read in record order (a scan reads a block
  // of records at a time, not one field at a time); a read out of order takes just its
  // record. Every write through this table keeps it equal to the file.
  struct ReadAhead {
    std::string bytes;
    std::uint32_t first = 0;  // the first record held; 0: none
    std::uint32_t count = 0;
    std::uint32_t last = 0;  // the record read last
    std::size_t block = 0;   // bytes of the last read in record order; 0: none
  };
  // The record's bytes, deletion flag first; valid until the next read or write.
  std::string_view cached_record(std::uint32_t recno) const;
  // The same, found in the caller where the read-ahead holds it already.
  std::string_view record_at(std::uint32_t recno) const {
    const std::uint32_t k = recno - ahead_.first;  // wraps round below the first held
    if (ahead_.first == 0 || k >= ahead_.count) return cached_record(recno);
    ahead_.last = recno;
    return {ahead_.bytes.data() + std::size_t{k} * record_length_, record_length_};
  }
  // Brings the read-ahead in line with bytes just written at `offset` of `recno`.
  void patch_read_ahead(std::uint32_t recno, std::size_t offset, std::string_view bytes);

  // What a batch changes, as it was before it began.
  struct Batch {
    std::string head;       // the header's first bytes as the file held them
    std::uint64_t end = 0;  // where the records ended
    std::string tail;       // the bytes from there to the end of the file
    std::uint32_t count = 0;
    Date last_update;
    bool changed = false;
    bool committed = false;
  };
  std::optional<Batch> batch_;

  File file_;
  TodayFn today_;
  CodePage page_;
  mutable ReadAhead ahead_;  // in code page 437
  std::vector<Field> fields_;
  std::string header_;  // the header as read, reused when pack writes the new file
  std::uint32_t count_ = 0;
  std::size_t header_length_ = 0;
  std::size_t record_length_ = 0;
  Date last_update_;
  std::optional<std::uint32_t> clamped_from_;
  std::optional<std::uint32_t> adopted_from_;
  bool changed_ = false;
  bool read_only_ = false;
};

}  // namespace reelix
