// What a whole-program flow left on disk, read by others than the program: each live
// record's title and type as python3-dbfread reads MOVIE.DAT, and every index file
// checked whole and against the table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "storage/catalogue_fixture.h"
#include "storage/index/index.h"
#include "storage/table/table.h"
#include "support/peer_command.h"

namespace reelix::testing {

// (title, type), blanks trimmed, in record order.
inline std::vector<std::pair<std::string, std::string>> stored_titles_and_types(
    const std::filesystem::path& dir) {
  const std::string out =
      run_peer(std::string(REELIX_PEER_PYTHON) + " " +
               shell_quoted(std::string(REELIX_SOURCE_DIR) + "/tests/entry/dbfread_fields.py") +
               " " + shell_quoted((dir / "MOVIE.DAT").string()));
  auto trimmed = [](std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::vector<std::pair<std::string, std::string>> records;
  for (const std::string& line : split(out, '\n')) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string name = line.substr(0, tab);
    if (name == "TITLE") records.emplace_back(trimmed(line.substr(tab + 1)), "");
    if (name == "TYPE" && !records.empty()) records.back().second = trimmed(line.substr(tab + 1));
  }
  return records;
}

inline void expect_indexes_sound(const std::filesystem::path& dir) {
  const std::uint32_t count = Table::open(dir / "MOVIE.DAT").record_count();
  for (const auto& p : index_paths(dir)) {
    EXPECT_TRUE(IndexFile::sound(p, count)) << p.filename();
    EXPECT_EQ(index_disagreement(dir / "MOVIE.DAT", p), "");
  }
}

}  // namespace reelix::testing
