// IndexFile: one B+tree index over a table: fixed-length keys, each with the record
// number it came from, ascending by key and, among equal keys, by record number.
// The file keeps the key expression's text exactly as given, the key length, the root
// and a clean/dirty mark (dirty from the first change until a clean close).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelix {

struct IndexEntry {
  std::string key;          // exactly key_length() bytes
  std::uint32_t recno = 0;  // 1-based record number
};

class IndexFile {
 public:
  // Writes a new index file from `entries` (any order: sorted here) by bulk load into
  // a temporary file, flushed and renamed over `path`. Keys are cut or blank-padded
  // to key_length.
  static void build(const std::filesystem::path& path, std::string_view key_text,
                    std::size_t key_length, std::vector<IndexEntry> entries);

  // Opens an index. Checks the header and every page it reads; a file that is dirty
  // or fails a check (wrong key length, a page past the end, a key count out of
  // range, a record number above max_recno) throws RuntimeFault(database, "index file
  // corrupted").
  static IndexFile open(const std::filesystem::path& path, std::uint32_t max_recno);

  // A full check of the whole tree, as the start-up check runs it: false instead of a
  // throw when anything is wrong (dirty, unreadable, out of order, bad counts).
  static bool sound(const std::filesystem::path& path, std::uint32_t max_recno);

  IndexFile(IndexFile&&) noexcept;
  IndexFile& operator=(IndexFile&&) noexcept;
  ~IndexFile();  // closes cleanly

  const std::string& key_text() const;
  std::size_t key_length() const;
  std::uint64_t size() const;  // number of entries

  // Changes write through at once; the first one marks the file dirty.
  void insert(std::string_view key, std::uint32_t recno);
  void erase(std::string_view key, std::uint32_t recno);  // no-op when absent
  void set_max_recno(std::uint32_t max_recno);  // the table grew: raises the check limit
  void close();  // marks the file clean and closes it

  // A position in key order. Positions are invalidated by insert and erase; the work
  // area re-finds its place by (key, recno) after a change.
  class Cursor {
   public:
    bool valid() const;  // false: before the first or after the last entry
    const IndexEntry& entry() const;
    void next();
    void prev();

   private:
    friend class IndexFile;
    struct State;
    std::shared_ptr<State> state_;
  };

  Cursor first() const;
  Cursor last() const;
  // The first entry whose key, over prefix.size() bytes, is >= prefix; invalid when
  // there is none. The caller compares to tell hit from miss.
  Cursor lower_bound(std::string_view prefix) const;
  // The entry (key, recno) exactly; invalid when absent.
  Cursor find(std::string_view key, std::uint32_t recno) const;

 private:
  struct Impl;
  explicit IndexFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace reelix
