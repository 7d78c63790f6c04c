// Test support for the work area: the catalogue's 15-field structure, its four index
// files, and a check that an index holds exactly the keys of the table's records.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "storage/catalogue_schema.h"
#include "storage/index.h"
#include "storage/key_expressions.h"
#include "storage/table.h"
#include "storage/work_area.h"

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

// Empty string when the index file holds exactly one entry per record with the key
// its expression gives, in (key, recno) order; otherwise what differs.
inline std::string index_disagreement(const std::filesystem::path& table_path,
                                      const std::filesystem::path& index_path) {
  Table t = Table::open(table_path);
  IndexFile ix = IndexFile::open(index_path, t.record_count());
  BoundKey key(key_expression(ix.key_text()), t);
  std::vector<std::pair<std::string, std::uint32_t>> want;
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    std::string k = key(t.read_record(r));
    k.resize(ix.key_length(), ' ');
    want.emplace_back(k, r);
  }
  std::sort(want.begin(), want.end());
  std::vector<std::pair<std::string, std::uint32_t>> got;
  for (IndexFile::Cursor c = ix.first(); c.valid(); c.next())
    got.emplace_back(c.entry().key, c.entry().recno);
  if (got == want) return {};
  std::string why = index_path.filename().string() + ": " + std::to_string(got.size()) +
                    " entries for " + std::to_string(want.size()) + " records";
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    if (got[i] != want[i]) {
      why += "; first difference at " + std::to_string(i) + ": recno " +
             std::to_string(got[i].second) + " \"" + got[i].first + "\" where recno " +
             std::to_string(want[i].second) + " \"" + want[i].first + "\" belongs";
      break;
    }
  return why;
}

}  // namespace reelix::testing
