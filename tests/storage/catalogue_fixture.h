// Test support for the work area: the catalogue's 15-field structure, its four index
// files, and a check that an index holds exactly the keys of the table's records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "storage/catalogue_schema.h"
#include "storage/index/index.h"
#include "storage/index/key_expressions.h"
#include "storage/table/table.h"
#include "storage/work/work_area.h"

namespace reelix::testing {

inline std::vector<FieldSpec> catalogue_fields() {
  return catalogue::field_specs();
}

inline std::vector<std::filesystem::path> index_paths(const std::filesystem::path& dir) {
  return {dir / "MOVIE.D1X", dir / "MOVIE.D2X", dir / "MOVIE.D3X", dir / "MOVIE.D4X"};
}

// Builds all four indexes, then opens the table with them in order, title controlling.
inline void open_catalogue(WorkArea& wa, const std::filesystem::path& dir) {
  const auto paths = index_paths(dir);
  wa.open_table(dir / "MOVIE.DAT");
  for (std::size_t i = 0; i < 4; ++i) wa.build_index(catalogue_keys()[i].text, paths[i]);
  wa.close();
  wa.open_table(dir / "MOVIE.DAT");
  for (const auto& p : paths) wa.add_index(p);
  wa.go_top();
  wa.set_order(1);
}

// Hands `each` every record of the table (deletion flag first) with its number, from
// reads of a block of records at a time.
template <typename Each>
void for_each_record(const Table& t, Each&& each) {
  const std::size_t width = t.record_length();
  constexpr std::uint32_t kBlock = 1024;
  for (std::uint32_t first = 1; first <= t.record_count(); first += kBlock) {
    const std::uint32_t n = std::min(kBlock, t.record_count() - first + 1);
    const std::string block = t.read_records(first, n);
    for (std::uint32_t k = 0; k < n; ++k)
      each(std::string_view(block).substr(std::size_t{k} * width, width), first + k);
  }
}

// Empty string when the index file holds exactly one entry per record not marked
// deleted, with the key its expression gives, in (key, recno) order, and none for a
// marked record; otherwise what differs.
inline std::string index_disagreement(const std::filesystem::path& table_path,
                                      const std::filesystem::path& index_path) {
  Table t = Table::open(table_path);
  IndexFile ix = IndexFile::open(index_path, t.record_count());
  BoundKey key(key_expression(ix.key_text()), t);
  // The key of each record by its number, taken off once an entry has matched it.
  std::vector<std::optional<std::string>> keys(std::size_t{t.record_count()} + 1);
  std::uint64_t live = 0;
  for_each_record(t, [&](std::string_view record, std::uint32_t recno) {
    if (record[0] == '*') return;
    ++live;
    std::string k = key(record);
    k.resize(ix.key_length(), ' ');
    keys[recno] = std::move(k);
  });
  std::uint64_t entries = 0;
  std::string last_key;
  std::uint32_t last_recno = 0;
  for (IndexFile::Cursor c = ix.first(); c.valid(); c.next(), ++entries) {
    const IndexEntry& e = c.entry();
    auto entry = [&] {
      return index_path.filename().string() + ": entry " + std::to_string(entries) + " (recno " +
             std::to_string(e.recno) + " \"" + e.key + "\")";
    };
    if (e.recno >= keys.size() || !keys[e.recno])
      return entry() + " is no record, a marked one or one twice";
    if (*keys[e.recno] != e.key)
      return entry() + " where the record has \"" + *keys[e.recno] + "\"";
    if (entries > 0 && std::tie(last_key, last_recno) >= std::tie(e.key, e.recno))
      return entry() + " is out of order";
    keys[e.recno].reset();
    last_key = e.key;
    last_recno = e.recno;
  }
  if (entries == live) return {};
  return index_path.filename().string() + ": " + std::to_string(entries) + " entries for " +
         std::to_string(live) + " live records";
}

}  // namespace reelix::testing
