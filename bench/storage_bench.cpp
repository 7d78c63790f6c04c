// Storage benchmarks: the catalogue's table and B+tree indexes against SQLite doing
// the same work on the same records, side by side in one run. Names are
// <operation>/<reelix|sqlite>/<records>; bench/run prints the ratios.
//
// Each run sets up its own state: one that changes files works on a fresh copy made
// before its timing, so repetitions and --benchmark_enable_random_interleaving give
// the figures of single runs.
//
// Environment: REELIX_BENCH_SIZES (default "10000,100000,1000000") and
// REELIX_BENCH_DIR (default <temp>/reelix-bench), where the generated catalogues stay
// between runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue_data.h"
#include "peak_memory.h"
#include "registration.h"
#include "storage/index/index.h"
#include "storage/work/work_area.h"

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;

// ASCII upper case, as SQLite's LIKE folds case.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return s;
}

using Catalogues = PristineCatalogues;
using Copy = CatalogueFiles::Copy;

// A folder of one run's own, emptied before and removed after it. A run that changes
// files works on copies in it, so that no run sees another's changes, whatever the
// order of the runs, their repetitions or their interleaving.
class RunFolder {
 public:
  RunFolder(const Catalogues& c, std::uint32_t n) : dir_(c.root() / ("run-" + std::to_string(n))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

// A fresh copy of the files of one side of the catalogue of n entries, in its own
// folder. The copy is flushed to disk first, so that its writing back does not land
// in the timing of a run that flushes files of its own.
class Scratch {
 public:
  Scratch(Catalogues& c, std::uint32_t n, Copy which)
      : folder_(c, n), files_(c.pristine(n).copy_to(folder_.path(), which)) {
    ::sync();
  }
  const CatalogueFiles& files() const { return files_; }

 private:
  RunFolder folder_;
  CatalogueFiles files_;
};

// The common open: the table, its four indexes in order, title order controlling.
void open_catalogue(WorkArea& area, const CatalogueFiles& files) {
  area.open_table(files.table());
  for (int k = 1; k <= 4; ++k) area.add_index(files.index(k));
  area.go_top();
  area.set_order(1);
}

// Titles to look for: spread over the whole catalogue, in a scattered order.
std::vector<std::string> wanted_titles(std::uint32_t n) {
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < 1024; ++i)
    out.push_back(upper(generated_title(static_cast<std::uint32_t>((i * 2654435761ULL) % n))));
  return out;
}

// ---- building the four indexes ----

void build4_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const Scratch scratch(c, n, Copy::ours);
  const CatalogueFiles& files = scratch.files();
  const PeakMemory peak;
  for ([[maybe_unused]] auto _ : state) {
    WorkArea area;
    area.open_table(files.table());
    build_catalogue_indexes(area, files);
    area.close();
  }
  state.counters["peak_MB"] = peak.megabytes();
}

void build4_sqlite_as(benchmark::State& state, Catalogues& c, std::uint32_t n, bool synced) {
  const Scratch scratch(c, n, Copy::sqlite);
  SqliteDb db(scratch.files().sqlite());
  if (synced) db.exec("PRAGMA synchronous=FULL");
  const PeakMemory peak;
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    for (const char* name : {"d1", "d2", "d3", "d4"}) db.exec(std::string("DROP INDEX ") + name);
    state.ResumeTiming();
    for (const char* sql : kSqliteIndexes) db.exec(sql);
  }
  state.counters["peak_MB"] = peak.megabytes();
}

void build4_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  build4_sqlite_as(state, c, n, false);
}

// Our build flushes each new file before renaming it over the old one, so it is on
// disk when it returns. This pair gives SQLite the same durability for the build: a
// flush at each CREATE INDEX's commit.
void build4_sqlite_synced(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  build4_sqlite_as(state, c, n, true);
}

// ---- seeking a title ----

void seek_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  WorkArea area;
  open_catalogue(area, c.pristine(n));
  const auto titles = wanted_titles(n);
  std::size_t i = 0;
  std::int64_t hits = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (area.seek(titles[i++ % titles.size()])) ++hits;
    benchmark::DoNotOptimize(area.read_field("TITLE"));
  }
  if (hits != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a title missed");
}

void seek_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  SqliteDb db(c.pristine(n).sqlite());
  Statement seek(db,
                 "SELECT title FROM movie WHERE upper(title) >= ?1 ORDER BY upper(title) LIMIT 1");
  const auto titles = wanted_titles(n);
  std::size_t i = 0;
  std::int64_t hits = 0;
  for ([[maybe_unused]] auto _ : state) {
    seek.bind(1, titles[i++ % titles.size()]);
    if (seek.step()) ++hits;
    benchmark::DoNotOptimize(seek.text(0));
    seek.reset();
  }
  if (hits != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a title missed");
}

// ---- skipping through the whole title order ----

void skip_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  WorkArea area;
  open_catalogue(area, c.pristine(n));
  for ([[maybe_unused]] auto _ : state) {
    std::uint32_t seen = 0;
    for (area.go_top(); !area.eof(); area.skip(1)) {
      benchmark::DoNotOptimize(area.read_field("TITLE"));
      ++seen;
    }
    if (seen != n) state.SkipWithError("walk missed records");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void skip_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  SqliteDb db(c.pristine(n).sqlite());
  Statement walk(db, "SELECT title FROM movie ORDER BY upper(title)");
  for ([[maybe_unused]] auto _ : state) {
    std::uint32_t seen = 0;
    while (walk.step()) {
      benchmark::DoNotOptimize(walk.text(0));
      ++seen;
    }
    walk.reset();
    if (seen != n) state.SkipWithError("walk missed records");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- appending a record with the four indexes open ----

// cppcheck-suppress constParameter ; the loop needs a State it can change
void append_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const Scratch scratch(c, n, Copy::ours);
  WorkArea area;
  open_catalogue(area, scratch.files());
  for ([[maybe_unused]] auto _ : state) area.append_blank();
  area.close();
}

void append_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const Scratch scratch(c, n, Copy::sqlite);
  SqliteDb db(scratch.files().sqlite());
  std::string marks;
  for (std::size_t k = 0; k < kCatalogueFields.size(); ++k) marks += k == 0 ? "?" : ", ?";
  Statement insert(db, "INSERT INTO movie VALUES (" + marks + ")");
  for (std::size_t k = 0; k < kCatalogueFields.size(); ++k)
    insert.bind(static_cast<int>(k + 1),
                std::string(static_cast<std::size_t>(kCatalogueFields[k].width), ' '));
  for ([[maybe_unused]] auto _ : state) insert.run();
}

// ---- storing a new title into a record, which moves it in three indexes ----

// A title no record has had before, so that every store changes the record.
std::string new_title(std::uint32_t i, std::uint32_t n) {
  std::string t = generated_title(i * 7 % n);
  t.erase(t.find_last_not_of(' ') + 1);
  t = (t + " #" + std::to_string(i)).substr(0, 30);
  t.resize(30, ' ');
  return t;
}

void store_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const Scratch scratch(c, n, Copy::ours);
  WorkArea area;
  open_catalogue(area, scratch.files());
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    ++i;
    area.go_to(1 + static_cast<std::uint32_t>((i * 2654435761ULL) % n));
    area.store_field("TITLE", new_title(i, n));
  }
  area.close();
}

void store_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const Scratch scratch(c, n, Copy::sqlite);
  SqliteDb db(scratch.files().sqlite());
  Statement update(db, "UPDATE movie SET title = ?1 WHERE rowid = ?2");
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    ++i;
    update.bind(1, new_title(i, n));
    update.bind(2, static_cast<std::int64_t>(1 + (i * 2654435761ULL) % n));
    update.run();
  }
}

// ---- a full scan with a substring test per record ----

std::int64_t count_love_reelix(WorkArea& area) {
  std::int64_t found = 0;
  auto contains_love = [&area] {
    return upper(area.read_field("TITLE")).find("LOVE") != std::string::npos;
  };
  for (bool hit = area.locate(contains_love); hit; hit = area.continue_locate()) ++found;
  return found;
}

void scan_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  WorkArea area;
  area.open_table(c.pristine(n).table());
  std::int64_t found = 0;
  // cppcheck-suppress useStlAlgorithm ; one whole scan per iteration
  for ([[maybe_unused]] auto _ : state) found = count_love_reelix(area);
  state.counters["matches"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * n);
}

void scan_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  SqliteDb db(c.pristine(n).sqlite());
  Statement scan(db, "SELECT rowid FROM movie WHERE title LIKE '%love%'");
  std::int64_t found = 0;
  for ([[maybe_unused]] auto _ : state) {
    found = 0;
    while (scan.step()) ++found;
    scan.reset();
  }
  state.counters["matches"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * n);
}

// ---- the index file alone ----

std::vector<IndexEntry> title_entries(std::uint32_t n) {
  std::vector<IndexEntry> out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) out.push_back({upper(generated_title(i)), i + 1});
  return out;
}

// cppcheck-suppress constParameter ; the signature all the benchmarks share (BenchFn)
void index_build(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const auto entries = title_entries(n);
  const RunFolder folder(c, n);
  const fs::path path = folder.path() / "TITLE.IDX";
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    auto copy = entries;
    state.ResumeTiming();
    IndexFile::build(path, "uppe(title)", 30, std::move(copy));
  }
}

// cppcheck-suppress constParameter ; the loop needs a State it can change
void index_seek(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  auto index = IndexFile::open(c.pristine(n).index(1), n);
  const auto titles = wanted_titles(n);
  std::size_t i = 0;
  for ([[maybe_unused]] auto _ : state)
    benchmark::DoNotOptimize(index.lower_bound(titles[i++ % titles.size()]));
}

void index_walk(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  auto index = IndexFile::open(c.pristine(n).index(1), n);
  for ([[maybe_unused]] auto _ : state) {
    std::uint32_t seen = 0;
    for (auto cur = index.first(); cur.valid(); cur.next()) ++seen;
    if (seen != n) state.SkipWithError("walk missed entries");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// cppcheck-suppress constParameter ; the loop needs a State it can change
void index_insert(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  // A copy of the title index alone: entries for records the table does not have
  // are for this file only.
  const RunFolder folder(c, n);
  const fs::path path = folder.path() / "TITLE.IDX";
  fs::copy_file(c.pristine(n).index(1), path);
  auto index = IndexFile::open(path, std::numeric_limits<std::uint32_t>::max());
  std::uint32_t recno = n;
  for ([[maybe_unused]] auto _ : state) {
    ++recno;
    index.insert(upper(generated_title(recno)), recno);
  }
  index.close();
}

using BenchFn = void (*)(benchmark::State&, Catalogues&, std::uint32_t);

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  benchmark::Initialize(&argc, argv);
  Catalogues catalogues(bench_folder());

  struct Pair {
    const char* name;
    BenchFn reelix;
    BenchFn sqlite;  // nullptr: no peer
    benchmark::TimeUnit unit;
  };
  const Pair pairs[] = {
      {"Build4Indexes", build4_reelix, build4_sqlite, benchmark::kMillisecond},
      {"Build4Synced", build4_reelix, build4_sqlite_synced, benchmark::kMillisecond},
      {"SeekTitle", seek_reelix, seek_sqlite, benchmark::kMicrosecond},
      {"SkipTitleOrder", skip_reelix, skip_sqlite, benchmark::kMillisecond},
      {"AppendBlank", append_reelix, append_sqlite, benchmark::kMicrosecond},
      {"StoreTitle", store_reelix, store_sqlite, benchmark::kMicrosecond},
      {"ScanTitleLike", scan_reelix, scan_sqlite, benchmark::kMillisecond},
      {"IndexBuildTitle", index_build, nullptr, benchmark::kMillisecond},
      {"IndexSeek", index_seek, nullptr, benchmark::kMicrosecond},
      {"IndexWalk", index_walk, nullptr, benchmark::kMillisecond},
      {"IndexInsert", index_insert, nullptr, benchmark::kMicrosecond},
  };
  for (std::uint32_t n : bench_sizes()) {
    for (const Pair& p : pairs) {
      for (auto [side, fn] : {std::pair{"reelix", p.reelix}, std::pair{"sqlite", p.sqlite}}) {
        if (fn == nullptr) continue;
        register_run(
            p.name, side, n,
            [fn = fn, &catalogues, n](benchmark::State& state) { fn(state, catalogues, n); })
            ->Unit(p.unit)
            ->UseRealTime();
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
