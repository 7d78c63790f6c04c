// The search and the screen listing on generated catalogues, run headless with the
// progress display on: a search of the titles (the "contains" kind, one with a few
// hits and one with none) and of the remarks (any of three lines), each beside SQLite's scan with
// upper(x) LIKE '%...%' over the same rows and beside the floor, a plain read of the
// table file; and the time until the first page of the listing is on the screen, in
// each of the four orders, beside SQLite's first 16 rows by the same index. Names are
// <operation>/<reelix|sqlite|floor>/<records>; bench/run_reports prints the ratios.
//
// Environment: REELIX_BENCH_SIZES and REELIX_BENCH_DIR, as for the storage benchmarks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue_data.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "registration.h"
#include "reports/listing.h"
#include "reports/search.h"
#include "services/runtime.h"
#include "services/settings.h"
#include "toolkit/palette.h"

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;

// A headless run over a folder holding a generated catalogue as drive C:.
struct Run {
  explicit Run(const fs::path& dir) : rig(dir), rt(rig.platform()) {
    apply_global_settings(rt);
    rt.pub.COLAR = true;
    set_palette(rt);
    rt.pub.WHOOSH = false;
  }
  ScriptedConsole& keys() { return rig.console(); }
  HeadlessRig rig;
  Runtime rt;
};

using Catalogues = PristineCatalogues;

struct SearchCase {
  char hot;           // the field menu's letter
  const char* text;   // typed
  const char* where;  // SQLite's condition on the same rows
};

// Rare enough that the hits fit in a few pages: the time is the scan's.
constexpr SearchCase kTitleSearch = {'T', "forgotten dragon",
                                     "upper(title) LIKE '%FORGOTTEN DRAGON%'"};
// Nothing matches: the time from Enter to the end of the scan is the whole search.
constexpr SearchCase kNoTitleSearch = {'T', "zqx", "upper(title) LIKE '%ZQX%'"};
// A near miss on the remark lines: every record's three lines are compared in full.
constexpr SearchCase kRemarksSearch = {
    'M', "poor at the end",
    "upper(remark1) LIKE '%POOR AT THE END%' OR upper(remark2) LIKE '%POOR AT THE END%' OR "
    "upper(remark3) LIKE '%POOR AT THE END%'"};

void search_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n, const SearchCase& s) {
  Run run(c.pristine(n).folder());
  for ([[maybe_unused]] auto _ : state) {
    run.keys().key(s.hot).key(key::enter).text(s.text).key(key::enter);
    // Any page prompts and the last key; what is left over the field menu ignores.
    for (int k = 0; k < 64; ++k) run.keys().key(' ');
    run.keys().key(key::esc);
    LOC_INFO(run.rt);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void search_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n, const SearchCase& s) {
  SqliteDb db(c.pristine(n).sqlite());
  Statement scan(db, std::string("SELECT tape_id, title FROM movie WHERE ") + s.where);
  std::int64_t found = 0;
  for ([[maybe_unused]] auto _ : state) {
    found = 0;
    while (scan.step()) {
      benchmark::DoNotOptimize(scan.text(1));
      ++found;
    }
    scan.reset();
  }
  state.counters["matches"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * n);
}

// The floor of any scan: the table file read once from start to end, in blocks of a
// megabyte (`dd bs=1M`).
void read_floor(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const fs::path table = c.pristine(n).table();
  std::vector<char> buffer(1 << 20);
  for ([[maybe_unused]] auto _ : state) {
    const int fd = ::open(table.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
      total += static_cast<std::size_t>(got);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// The first page of the listing in order `hot` (T, I, P, Y), then Q at its prompt.
// cppcheck-suppress constParameter ; the iterations change the state
void first_page_reelix(benchmark::State& state, Catalogues& c, std::uint32_t n, char hot) {
  Run run(c.pristine(n).folder());
  for ([[maybe_unused]] auto _ : state) {
    run.keys().key(hot).key(key::enter).key('q');
    LST_INFO(run.rt);
  }
}

// cppcheck-suppress constParameter ; the iterations change the state
void first_page_sqlite(benchmark::State& state, Catalogues& c, std::uint32_t n,
                       const char* order_by) {
  SqliteDb db(c.pristine(n).sqlite());
  Statement page(db, std::string("SELECT tape_id, title, type, start_no, end_no, speed, rating "
                                 "FROM movie ORDER BY ") +
                         order_by + " LIMIT 16");
  for ([[maybe_unused]] auto _ : state) {
    while (page.step()) benchmark::DoNotOptimize(page.text(1));
    page.reset();
  }
}

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  benchmark::Initialize(&argc, argv);
  Catalogues catalogues(bench_folder());
  // <operation>/<side>/<records>
  auto add = [](std::string_view operation, std::string_view side, std::uint32_t n,
                const std::function<void(benchmark::State&)>& fn, benchmark::TimeUnit unit) {
    register_run(operation, side, n, fn)->Unit(unit)->UseRealTime();
  };
  for (std::uint32_t n : bench_sizes()) {
    for (const auto& search :
         {std::pair{"SearchTitle", &kTitleSearch}, std::pair{"SearchTitleNone", &kNoTitleSearch},
          std::pair{"SearchRemarks", &kRemarksSearch}}) {
      const auto* s = search.second;
      add(
          search.first, "reelix", n,
          [&catalogues, n, s](benchmark::State& st) { search_reelix(st, catalogues, n, *s); },
          benchmark::kMillisecond);
      add(
          search.first, "sqlite", n,
          [&catalogues, n, s](benchmark::State& st) { search_sqlite(st, catalogues, n, *s); },
          benchmark::kMillisecond);
      add(
          search.first, "floor", n,
          [&catalogues, n](benchmark::State& st) { read_floor(st, catalogues, n); },
          benchmark::kMillisecond);
    }
    const std::pair<char, const char*> orders[] = {
        {'T', "upper(title)"},
        {'I', "CAST(tape_id AS INTEGER), CAST(start_no AS INTEGER)"},
        {'P', "upper(type), upper(title)"},
        {'Y', "year, upper(title)"}};
    for (const auto& [hot, order_by] : orders) {
      const std::string name = std::string("ListFirstPage") + hot;
      add(
          name, "reelix", n,
          [&catalogues, n, hot = hot](benchmark::State& st) {
            first_page_reelix(st, catalogues, n, hot);
          },
          benchmark::kMicrosecond);
      add(
          name, "sqlite", n,
          [&catalogues, n, order_by = order_by](benchmark::State& st) {
            first_page_sqlite(st, catalogues, n, order_by);
          },
          benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
