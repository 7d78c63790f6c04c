// Starts of the whole program, run headless from the command to the main menu and out
// again (Esc, Enter), timed in CPU time of the process:
//   Start: a later start of a catalogue of n generated entries (its files present, the
//     indexes clean), beside the floor, the same start of a catalogue with no entries;
//   FirstStartBuild: a start that finds an index missing and builds all four, with the
//     peak memory of the process during it (its peer, SQLite's four CREATE INDEX, is in
//     bench_storage's Build4Indexes).
// Names are <operation>/<reelix|floor>/<records>; bench/run_startup prints the ratios.
//
// Environment: REELIX_BENCH_SIZES and REELIX_BENCH_DIR, as for the storage benchmarks.
// The catalogues are kept in REELIX_BENCH_DIR/start-<n> (no SQLite copy: the large
// sizes of this benchmark need none).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "catalogue_data.h"
#include "peak_memory.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "registration.h"
#include "startup/reelix.h"

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;

// Virtual time by which the opening screen has made way for the main menu.
constexpr std::int64_t kMenuShownMs = 8000;

double process_cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One start of the program with `dir` as drive C:, to the main menu and out again.
void start_program(const fs::path& dir) {
  HeadlessRig rig(dir);
  bool menu = false;
  rig.console().at(kMenuShownMs).then([&] {
    menu = rig.video().text(21).find("Tot. entries:") != std::string::npos;
  });
  rig.console().key(key::esc).key(key::enter);
  if (run_reelix(rig.platform(), {}) != 0 || !menu)
    throw std::runtime_error("the start did not reach the main menu and end well");
}

// A catalogue of n generated entries as the first start on it leaves it: MOVIE.DAT,
// its four indexes, REELIX.SYS. Made once and kept while its marker says it is complete.
fs::path start_folder(std::uint32_t n) {
  fs::path dir = bench_folder() / ("start-" + std::to_string(n));
  const fs::path marker = dir / "complete";
  const std::string stamp = "start catalogue v1 " + std::to_string(n);
  {
    std::ifstream in(marker);
    std::string seen;
    if (std::getline(in, seen) && seen == stamp) return dir;
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  write_generated_table(dir / "MOVIE.DAT", n);
  start_program(dir);
  std::ofstream(marker) << stamp << "\n";
  return dir;
}

std::array<ino_t, 4> index_inodes(const fs::path& dir) {
  std::array<ino_t, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    struct stat st {};
    const fs::path p = dir / ("MOVIE.D" + std::to_string(i + 1) + "X");
    out[i] = ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  return out;
}

// Later starts of `dir`: each must find the indexes as they are, and build nothing.
void later_starts(benchmark::State& state, const fs::path& dir) {
  // Kept from an earlier build, the folder may hold indexes of an older format, which
  // the first start rebuilds: that start is not a later one.
  start_program(dir);
  const auto before = index_inodes(dir);
  double wall = 0;
  for ([[maybe_unused]] auto _ : state) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = process_cpu_seconds();
    start_program(dir);
    state.SetIterationTime(process_cpu_seconds() - c0);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  if (index_inodes(dir) != before) state.SkipWithError("a later start rebuilt the indexes");
  state.counters["wall_ms"] = 1e3 * wall / static_cast<double>(state.iterations());
}

void start(benchmark::State& state, std::uint32_t n) {
  later_starts(state, start_folder(n));
}

void start_empty(benchmark::State& state, std::uint32_t) {
  later_starts(state, start_folder(0));
}

// A start that finds MOVIE.D3X gone and builds all four indexes.
void first_start_build(benchmark::State& state, std::uint32_t n) {
  const fs::path dir = start_folder(n);
  double wall = 0;
  double peak = 0;
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    fs::remove(dir / "MOVIE.D3X");
    const PeakMemory memory;
    state.ResumeTiming();
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = process_cpu_seconds();
    start_program(dir);
    state.SetIterationTime(process_cpu_seconds() - c0);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    peak = std::max(peak, memory.megabytes());
  }
  if (!fs::exists(dir / "MOVIE.D3X")) state.SkipWithError("the start built no index");
  state.counters["wall_ms"] = 1e3 * wall / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = peak;
}

using BenchFn = void (*)(benchmark::State&, std::uint32_t);

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  benchmark::Initialize(&argc, argv);
  struct Entry {
    const char* name;
    const char* side;
    BenchFn fn;
    benchmark::TimeUnit unit;
    int iterations;  // 0: as many as Google Benchmark wants
  };
  const Entry entries[] = {
      {"Start", "reelix", start, benchmark::kMillisecond, 0},
      {"Start", "floor", start_empty, benchmark::kMillisecond, 0},
      // Each build is long at the large sizes: a few are plenty.
      {"FirstStartBuild", "reelix", first_start_build, benchmark::kMillisecond, 3},
  };
  for (std::uint32_t n : bench_sizes()) {
    for (const Entry& e : entries) {
      auto* b = register_run(e.name, e.side, n,
                             [fn = e.fn, n](benchmark::State& state) { fn(state, n); });
      b->Unit(e.unit)->UseManualTime();
      if (e.iterations > 0) b->Iterations(e.iterations);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
