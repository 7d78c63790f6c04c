// The on-disk layout of an index file: 4 KiB pages, page 0 the header, the others
// leaf, branch or free pages, each guarded by a CRC-32C of its bytes 4..4095. Decoding
// checks every field against the file and throws RuntimeFault "index file corrupted".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "storage/table/table_stamp.h"

namespace reelix {

// Header page (page 0). Numbers are little-endian.
//
// | Bytes   | Content                                                           |
// |---------|-------------------------------------------------------------------|
// | 0-3     | CRC-32C (Castagnoli) of bytes 4..4095                             |
// | 4-11    | magic "RLXINDEX"                                                  |
// | 12-13   | format version (3)                                                |
// | 14-15   | page size (4096)                                                  |
// | 16-17   | key length, 1..255                                                |
// | 18-19   | key expression text length, 0..255                               |
// | 20      | state: 'C' closed cleanly, 'D' dirty (changed and not yet closed) |
// | 21      | tree height in levels, 1 = the root is a leaf                     |
// | 22-23   | zero                                                              |
// | 24-27   | root page                                                         |
// | 28-31   | page count, the header page included; file size = count x 4096    |
// | 32-35   | first free page, 0 = none                                         |
// | 36-39   | number of free pages                                              |
// | 40-47   | entry count                                                       |
// | 48-63   | zero                                                              |
// | 64-318  | key expression text as given, zero-filled                         |
// | 319     | zero                                                              |
// | 320-323 | the table as of the last clean close: its record count            |
// | 324-327 | zero                                                              |
// | 328-335 | ... the table file's size in bytes (0: no table recorded)         |
// | 336-343 | ... its modification time, nanoseconds since 1970 (signed)        |
// | 344-351 | ... its inode number                                              |
// | 352-    | zero                                                              |
//
// Version 3 holds one entry for each record not marked deleted and none for the marked
// ones, and its keys hold text as collation keys (collation.h). Earlier versions held
// marked records too (version 1, 2) or upper-case bytes in which accented letters
// sorted after Z (version 1); a file of another version is refused like a damaged
// one, so the start-up check builds it anew, once.
//
// The table is recorded after the table's own last write and flush, so a clean
// index whose record differs from the table as it stands was not closed with it:
// another program changed the table, or a crash came between the two.
//
// Tree pages. Every entry carries a full key: the key (key length bytes) followed by
// the record number as a 4-byte big-endian number, so that comparing full keys byte by
// byte orders entries by key and, among equal keys, by record number.
//
// | Bytes | Content                                                              |
// |-------|----------------------------------------------------------------------|
// | 0-3   | CRC-32C of bytes 4..4095                                             |
// | 4     | kind: 'L' leaf, 'B' branch, 'F' free                                 |
// | 5     | level: 0 for a leaf, one more than its children for a branch         |
// | 6-7   | entry count (leaf) or separator count (branch)                       |
// | 8-11  | leaf: next leaf, 0 = last; branch: child 0; free: next free page     |
// | 12-15 | leaf: previous leaf, 0 = first; otherwise zero                       |
// | 16-   | leaf: full keys; branch: (separator full key, child) pairs           |
//
// A branch's child i holds the full keys k with separator i-1 <= k < separator i.

inline constexpr std::size_t kIndexPageSize = 4096;
inline constexpr std::uint16_t kIndexVersion = 3;
inline constexpr std::size_t kMaxIndexKeyLength = 255;
inline constexpr std::size_t kMaxIndexKeyText = 255;
inline constexpr unsigned kMaxIndexHeight = 32;
inline constexpr std::string_view kIndexMagic = "RLXINDEX";

namespace index_offset {
inline constexpr std::size_t crc = 0;
inline constexpr std::size_t magic = 4;
inline constexpr std::size_t version = 12;
inline constexpr std::size_t page_size = 14;
inline constexpr std::size_t key_length = 16;
inline constexpr std::size_t key_text_length = 18;
inline constexpr std::size_t state = 20;
inline constexpr std::size_t height = 21;
inline constexpr std::size_t root = 24;
inline constexpr std::size_t page_count = 28;
inline constexpr std::size_t free_head = 32;
inline constexpr std::size_t free_count = 36;
inline constexpr std::size_t entry_count = 40;
inline constexpr std::size_t key_text = 64;
inline constexpr std::size_t table_count = 320;
inline constexpr std::size_t table_size = 328;
inline constexpr std::size_t table_mtime = 336;
inline constexpr std::size_t table_inode = 344;

inline constexpr std::size_t kind = 4;
inline constexpr std::size_t level = 5;
inline constexpr std::size_t count = 6;
inline constexpr std::size_t link = 8;  // next leaf, child 0, next free page
inline constexpr std::size_t prev = 12;
inline constexpr std::size_t entries = 16;
}  // namespace index_offset

inline constexpr char kLeafPage = 'L';
inline constexpr char kBranchPage = 'B';
inline constexpr char kFreePage = 'F';
inline constexpr char kStateClean = 'C';
inline constexpr char kStateDirty = 'D';

struct IndexPage {
  alignas(8) std::array<char, kIndexPageSize> bytes{};

  char* at(std::size_t offset) { return bytes.data() + offset; }
  const char* at(std::size_t offset) const { return bytes.data() + offset; }
};

// CRC-32C; the CRC instruction where the processor has one, else tables: both give
// the same value, so files move between machines.
std::uint32_t crc32c(const char* data, std::size_t n);
std::uint32_t crc32c_portable(const char* data, std::size_t n);
std::uint32_t page_crc(const IndexPage& page);  // over bytes 4..4095
void seal_page(IndexPage& page);                // stores page_crc in bytes 0..3

inline std::uint16_t get16(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
inline std::uint32_t get32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
inline std::uint64_t get64(const char* p) {
  return static_cast<std::uint64_t>(get32(p)) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}
inline void put16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
inline void put32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void put64(char* p, std::uint64_t v) {
  put32(p, static_cast<std::uint32_t>(v));
  put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline std::uint32_t get32_be(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
         (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
}
inline void put32_be(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// The fixed sizes that follow from a key length.
struct IndexLayout {
  explicit IndexLayout(std::size_t key_len)
      : key_length(key_len),
        full_key(key_len + 4),
        branch_entry(key_len + 8),
        leaf_capacity((kIndexPageSize - index_offset::entries) / full_key),
        branch_capacity((kIndexPageSize - index_offset::entries) / branch_entry),
        leaf_minimum(leaf_capacity / 4),
        branch_minimum(branch_capacity / 4),
        leaf_fill(leaf_capacity - leaf_capacity / 10) {}

  const char* leaf_entry(const IndexPage& p, std::size_t i) const {
    return p.at(index_offset::entries + i * full_key);
  }
  char* leaf_entry(IndexPage& p, std::size_t i) const {
    return p.at(index_offset::entries + i * full_key);
  }
  // Branch pair i: separator i, then child i + 1.
  const char* pair(const IndexPage& p, std::size_t i) const {
    return p.at(index_offset::entries + i * branch_entry);
  }
  char* pair(IndexPage& p, std::size_t i) const {
    return p.at(index_offset::entries + i * branch_entry);
  }
  std::uint32_t child(const IndexPage& p, std::size_t i) const {
    return i == 0 ? get32(p.at(index_offset::link)) : get32(pair(p, i - 1) + full_key);
  }
  void set_child(IndexPage& p, std::size_t i, std::uint32_t page_no) const {
    put32(i == 0 ? p.at(index_offset::link) : pair(p, i - 1) + full_key, page_no);
  }

  std::size_t key_length;
  std::size_t full_key;
  std::size_t branch_entry;
  std::size_t leaf_capacity;
  std::size_t branch_capacity;  // separators; a branch has one child more
  // A page below its minimum borrows from a neighbour or merges with it. A quarter,
  // not a half: a split leaves two halves, and a half as the minimum would send the
  // first erase from either back into a borrow or a merge.
  std::size_t leaf_minimum;
  std::size_t branch_minimum;
  // The keys a bulk load puts in a leaf: a tenth is left free, so that the first keys
  // a leaf gains after a build do not split it.
  std::size_t leaf_fill;
};

inline char page_kind(const IndexPage& p) {
  return *p.at(index_offset::kind);
}
inline unsigned page_level(const IndexPage& p) {
  return static_cast<unsigned char>(*p.at(index_offset::level));
}
inline std::size_t page_keys(const IndexPage& p) {
  return get16(p.at(index_offset::count));
}
inline std::uint32_t page_link(const IndexPage& p) {
  return get32(p.at(index_offset::link));
}
inline std::uint32_t page_prev(const IndexPage& p) {
  return get32(p.at(index_offset::prev));
}
inline void set_page_keys(IndexPage& p, std::size_t n) {
  put16(p.at(index_offset::count), static_cast<std::uint16_t>(n));
}
inline void set_page_link(IndexPage& p, std::uint32_t v) {
  put32(p.at(index_offset::link), v);
}
inline void set_page_prev(IndexPage& p, std::uint32_t v) {
  put32(p.at(index_offset::prev), v);
}
// Clears the page and gives it a kind and level.
inline void format_page(IndexPage& p, char kind, unsigned level) {
  p.bytes.fill(0);
  *p.at(index_offset::kind) = kind;
  *p.at(index_offset::level) = static_cast<char>(level);
}

struct IndexHeader {
  std::size_t key_length = 0;
  std::string key_text;
  bool clean = true;
  unsigned height = 1;
  std::uint32_t root = 1;
  std::uint32_t page_count = 2;
  std::uint32_t free_head = 0;
  std::uint32_t free_count = 0;
  std::uint64_t entry_count = 0;
  TableStamp table;  // the table at the last clean close
};

void encode_header(const IndexHeader& header, IndexPage& page);  // seals the page
// Checks the checksum, magic, version, sizes and counts against a file of file_size
// bytes; throws RuntimeFault "index file corrupted".
IndexHeader decode_header(const IndexPage& page, std::uint64_t file_size);

[[noreturn]] void index_corrupted();

}  // namespace reelix
