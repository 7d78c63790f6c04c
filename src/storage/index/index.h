// IndexFile: one B+tree index over a table: fixed-length keys, each with the record
// number it came from, ascending by key and, among equal keys, by record number.
// The file keeps the key expression's text exactly as given, the key length, the root
// and a clean/dirty mark (dirty from the first change until a clean close).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/file/file.h"
#include "storage/table/table_stamp.h"

namespace reelix {

struct IndexEntry {
  std::string key;          // exactly key_length() bytes
  std::uint32_t recno = 0;  // 1-based record number
};

struct IndexPage;
struct FaultPlan;

class IndexFile {
  struct Impl;

 public:
  // Writes a new index file from `entries` (any order: sorted here) by bulk load into
  // a temporary file, flushed and renamed over `path`. Keys are cut or blank-padded
  // to key_length and compared byte by byte as unsigned characters. A key length of 0
  // throws RuntimeFault(database, "zero length index key"); a key length or key text
  // over 255 bytes, an expression fault; a record number 0 or the same (key, recno)
  // twice, a database fault. On any failure the old file stays as it was. `faults`
  // goes to the files written (tests only), here and in open().
  static void build(const std::filesystem::path& path, std::string_view key_text,
                    std::size_t key_length, std::vector<IndexEntry> entries,
                    FaultPlan* faults = nullptr);

  // Opens an index, reading its header and root page only. Checks those at once and
  // every other page on its first read; a file that is dirty or fails a check (wrong
  // key length, a page past the end, a key count out of range, a record number above
  // max_recno, a checksum, a page out of place) throws RuntimeFault(database, "index
  // file corrupted"), at open or when the damaged page is first read. Damage met after
  // the open marks the file dirty on disk, so the next start-up rebuilds it, and every
  // later call on the object throws: no key of a damaged page is ever handed out.
  // Opened read_only (an export of a catalogue it may not change), damage met is a
  // fault and marks nothing.
  static IndexFile open(const std::filesystem::path& path, std::uint32_t max_recno,
                        FaultPlan* faults = nullptr, File::Mode mode = File::Mode::read_write);

  // The start-up check, which reads the header and the root page only: true when the
  // file opens (as open() checks it) and was last closed with `table` as it is now,
  // holding no more entries than it has records (those marked deleted have none). Its other
  // pages are checked as they are first read. False, not a throw, when it fails.
  static bool trusted(const std::filesystem::path& path, const TableStamp& table);

  // A full check of the whole tree, every page read: false instead of a throw when
  // anything is wrong (dirty, unreadable, out of order, bad counts), or, given a table,
  // when the index was not last closed with the table as it is now. Tests and repairs
  // run it; the start-up check runs trusted().
  static bool sound(const std::filesystem::path& path, std::uint32_t max_recno,
                    const TableStamp* table = nullptr);

  IndexFile(IndexFile&&) noexcept;
  IndexFile& operator=(IndexFile&&) noexcept;
  ~IndexFile();  // closes cleanly; call close() to see a failure to do so

  const std::string& key_text() const;
  std::size_t key_length() const;
  std::uint64_t size() const;  // number of entries

  // Changes write through at once; the first one marks the file dirty (and flushes
  // that mark before anything else is written). Keys are cut or blank-padded to
  // key_length. A change that fails part-way leaves the file marked dirty for good,
  // and every later call on this object throws. An insert already there changes
  // nothing; one with a record number above the check limit raises the limit.
  void insert(std::string_view key, std::uint32_t recno);
  void erase(std::string_view key, std::uint32_t recno);  // no-op when absent
  void set_max_recno(std::uint32_t max_recno);            // the table grew: raises the check limit
  // The table lost the records `removed` (their entries already erased) and the rest
  // moved up: every record number behind a removed one drops by the removed ones
  // before it. One pass over the pages, rewritten in place under the dirty mark, and
  // the disk set to write them at once, so that the close has little left to flush;
  // the order of the entries does not change, so nothing moves between pages.
  void renumber_after_removal(std::vector<std::uint32_t> removed);
  // Marks the file dirty on disk, flushed, as its first change would, and changes
  // nothing else: before the table this index describes changes under it (a pack), so
  // that a crash before the index has followed leaves it to be rebuilt, never clean.
  void mark_dirty();
  void close();  // marks the file clean and closes it; a second close does nothing
  // As close(), and records the table the index now describes (written also when the
  // index itself did not change). Close the table first, so that its last write is on
  // disk before any index says it matches.
  void close(const TableStamp& table);
  // Closes without marking the file clean or recording a table: the table could not
  // be closed, so a changed index stays dirty and is rebuilt at the next start-up.
  void abandon();
  TableStamp table() const;  // as recorded in the file
  // The caller found the index contradicting its table (a record missing from it): as
  // with a damaged page, the file is marked dirty on disk for the next start-up to
  // rebuild, and every later call throws. Closed already, it does nothing.
  void mark_damaged();

  // A position in key order, a value that copies independently. A cursor outlives
  // insert and erase: its next() and prev() then move from the (key, recno) it holds,
  // which need no longer be in the index. Moving an invalid cursor does nothing; using
  // one after the file is closed throws.
  class Cursor {
   public:
    bool valid() const { return valid_; }  // false: before the first or after the last
    const IndexEntry& entry() const;       // throws when not valid
    void next();
    void prev();

   private:
    friend class IndexFile;
    const Impl* impl_ = nullptr;
    std::shared_ptr<const std::uint64_t> epoch_;  // the file's change count
    std::uint64_t generation_ = 0;                // the change count this position is of
    std::shared_ptr<const IndexPage> leaf_;
    std::uint32_t page_no_ = 0;
    std::size_t slot_ = 0;
    bool valid_ = false;
    IndexEntry entry_;
  };

  Cursor first() const;
  Cursor last() const;
  // The first entry whose key, over prefix.size() bytes, is >= prefix (a prefix longer
  // than the key is cut); invalid when there is none. The caller compares to tell hit
  // from miss.
  Cursor lower_bound(std::string_view prefix) const;
  // The first entry at or after (key, recno) in index order, which need not be there;
  // invalid when there is none.
  Cursor lower_bound(std::string_view key, std::uint32_t recno) const;
  // The entry (key, recno) exactly; invalid when absent.
  Cursor find(std::string_view key, std::uint32_t recno) const;

 private:
  explicit IndexFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace reelix
