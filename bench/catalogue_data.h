// Catalogue data for the storage benchmarks: n generated, realistic tape records
// (the 15 fields of MOVIE.DAT), written once as MOVIE.DAT with its four index files
// and as the same rows in an SQLite database with the four equivalent indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/catalogue_schema.h"

struct sqlite3;
struct sqlite3_stmt;

namespace reelix {
class WorkArea;
}

namespace reelix::bench {

using CatalogueField = catalogue::FieldDef;
inline constexpr const auto& kCatalogueFields = catalogue::kFields;  // TITLE .. REMARK3

// The stored text of each of the four index keys, D1X .. D4X.
extern const std::vector<const char*> kIndexKeys;
// SQLite's indexes over the same keys, in the same order.
extern const std::vector<const char*> kSqliteIndexes;

class CatalogueFiles;
// Builds the four index files of `files` over the table open in `area`, in one pass as
// Re-Index does.
void build_catalogue_indexes(WorkArea& area, const CatalogueFiles& files);

// Record i (0-based) of a generated catalogue: 15 blank-padded fields, always the same
// for the same i.
std::vector<std::string> generated_record(std::uint32_t i);
std::string generated_title(std::uint32_t i);  // as stored, blank-padded to 30
// MOVIE.DAT of records 0 .. n-1 at `path`, without indexes.
void write_generated_table(const std::filesystem::path& path, std::uint32_t n);

// The catalogue sizes to run (REELIX_BENCH_SIZES, default 10000,100000,1000000) and
// the folder the generated catalogues stay in between runs (REELIX_BENCH_DIR, default
// <temp>/reelix-bench).
std::vector<std::uint32_t> bench_sizes();
std::filesystem::path bench_folder();

// A catalogue of n records in `folder`: MOVIE.DAT, MOVIE.D1X .. D4X and movie.sqlite.
// Made on first use and reused while its marker file says it is complete.
class CatalogueFiles {
 public:
  CatalogueFiles(const std::filesystem::path& folder, std::uint32_t n);

  std::uint32_t size() const { return n_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path table() const { return folder_ / "MOVIE.DAT"; }
  std::filesystem::path index(int k) const;  // 1 .. 4
  std::filesystem::path sqlite() const { return folder_ / "movie.sqlite"; }

  // The files a copy holds: MOVIE.DAT with its four indexes, movie.sqlite, or every file.
  enum class Copy { ours, sqlite, all };
  // A fresh copy of those files in `to`, for benchmarks that change the catalogue.
  CatalogueFiles copy_to(const std::filesystem::path& to, Copy which = Copy::all) const;

 private:
  CatalogueFiles(std::filesystem::path folder, std::uint32_t n, bool);
  void make() const;

  std::filesystem::path folder_;
  std::uint32_t n_;
};

// The generated catalogues under one folder, each made (or found) on first use.
class PristineCatalogues {
 public:
  explicit PristineCatalogues(std::filesystem::path root) : root_(std::move(root)) {}
  const CatalogueFiles& pristine(std::uint32_t n);
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::map<std::uint32_t, std::unique_ptr<CatalogueFiles>> pristine_;
};

// SQLite opened as the peer runs: WAL, synchronous=OFF (we write through without
// flushing after each store, so the same durability), one statement per operation.
class SqliteDb {
 public:
  explicit SqliteDb(const std::filesystem::path& path);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  sqlite3* get() const { return db_; }
  void exec(const std::string& sql) const;

 private:
  sqlite3* db_ = nullptr;
};

// One prepared statement, reset after every use.
class Statement {
 public:
  Statement(const SqliteDb& db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, const std::string& text);
  Statement& bind(int i, std::int64_t value);
  bool step();  // true while a row is ready
  std::string text(int column) const;
  std::int64_t integer(int column) const;
  void reset();
  void run();  // steps to the end, then resets

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace reelix::bench
