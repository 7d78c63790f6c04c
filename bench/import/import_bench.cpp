// The CSV import of a whole catalogue beside the first start on the same records: the
// import reads a CSV of n generated entries into an empty folder (parsing, the form's
// checks, the append and the four indexes); the first start finds MOVIE.DAT of the
// same entries with no indexes and builds them, as the start-up check does. Names are
// ImportCsv/<reelix|first-start>/<records>; bench/run_import prints the ratio, which
// should stay at 2 or below.
//
// Environment: REELIX_BENCH_SIZES and REELIX_BENCH_DIR, as for the storage benchmarks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_data.h"
#include "exchange/csv_export.h"
#include "platform/headless/headless_platform.h"
#include "registration.h"
#include "services/runtime.h"
#include "startup/catalogue_check.h"
#include "startup/command_run.h"
#include "toolkit/palette.h"

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;

class Catalogues : public PristineCatalogues {
 public:
  using PristineCatalogues::PristineCatalogues;
  fs::path scratch(std::uint32_t n) const {
    return root() / ("import-scratch-" + std::to_string(n));
  }
  // The generated entries as --export writes them, made once per size.
  fs::path csv(std::uint32_t n) {
    fs::path path = root() / ("import-" + std::to_string(n) + ".csv");
    if (fs::exists(path)) return path;
    ExportRows rows;
    for (std::uint32_t i = 0; i < n; ++i) rows.add(generated_record(i));
    std::ofstream(path, std::ios::binary) << rows.text();
    return path;
  }
};

void fresh_folder(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void import_csv(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const fs::path csv = c.csv(n);
  const fs::path dir = c.scratch(n);
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    fresh_folder(dir);
    ::sync();  // the last round's writing back would otherwise land inside the timing
    HeadlessRig rig(dir);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const CommandRun run{CommandWord::import_csv, csv.string(), {}, {}, {}, {}};
    state.ResumeTiming();
    if (run_command(rig.platform(), run, {in, out, err}) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}

void first_start(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const fs::path table = c.pristine(n).table();
  const fs::path dir = c.scratch(n);
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    fresh_folder(dir);
    fs::copy_file(table, dir / "MOVIE.DAT");
    ::sync();
    HeadlessRig rig(dir);
    Runtime rt(rig.platform());
    set_palette(rt);  // for the colours of its messages
    state.ResumeTiming();
    check_catalogue_files(rt);
  }
}

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  benchmark::Initialize(&argc, argv);
  Catalogues catalogues(bench_folder());
  using BenchFn = void (*)(benchmark::State&, Catalogues&, std::uint32_t);
  struct Side {
    const char* name;
    BenchFn fn;
  };
  const Side sides[] = {{"reelix", import_csv}, {"first-start", first_start}};
  for (std::uint32_t n : bench_sizes()) {
    for (const auto& [side, fn] : sides)
      register_run("ImportCsv", side, n,
                   [fn = fn, &catalogues, n](benchmark::State& state) { fn(state, catalogues, n); })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5)
          ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
