// Record operations on generated catalogues, run headless: opening the pop-up title
// list at a title, moving its bar one line (a scroll of the list once past the page
// edge) and one page, looking a title up at the prompt, and deleting one entry with
// its pack and indexes (one at random, and the first record, the worst case), beside
// the floor for any pack that rewrites the table: copying MOVIE.DAT once as cp does
// and flushing the copy. Names are
// <operation>/<reelix|floor>/<records>; bench/run_operations prints the ratios.
//
// Environment: REELIX_BENCH_SIZES and REELIX_BENCH_DIR, as for the storage benchmarks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_data.h"
#include "operations/title_lookup.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "registration.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "services/settings.h"
#include "storage/text.h"
#include "toolkit/palette.h"
#include "toolkit/popup_list.h"
#include "toolkit/title_list.h"

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A headless run over a folder holding a generated catalogue as drive C:.
struct Run {
  explicit Run(const fs::path& dir) : rig(dir), rt(rig.platform()) {
    apply_global_settings(rt);
    rt.pub.COLAR = true;
    set_palette(rt);
    rt.pub.WHOOSH = false;
  }
  ScriptedConsole& keys() { return rig.console(); }
  std::uint32_t list(const std::string& at) {
    const Palette& p = rt.pub.colours;
    return CLARION(rt, {.EXPR = title_list_row,
                        .window = {12, 9, 22, 71},
                        .RCOL = {p.WHITE, p.PURPLE},
                        .ECOL = {p.BLACK, p.CYAN},
                        .POPLEN = 30,
                        .POPVAL = at});
  }
  HeadlessRig rig;
  Runtime rt;
};

// Titles spread over the whole catalogue, in a scattered order.
std::string title_at(std::uint32_t i, std::uint32_t n) {
  return generated_title(static_cast<std::uint32_t>((i * 2654435761ULL) % n));
}

class Catalogues : public PristineCatalogues {
 public:
  using PristineCatalogues::PristineCatalogues;
  fs::path scratch(std::uint32_t n) const { return root() / ("ops-scratch-" + std::to_string(n)); }
};

// cppcheck-suppress constParameter ; the signature all the benchmarks share (BenchFn)
void open_list(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  Run run(c.pristine(n).folder());
  open_catalogue(run.rt, true);
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    run.keys().key(key::esc);
    benchmark::DoNotOptimize(run.list(title_at(i++, n)));
  }
}

// The time of one key in a list opened at a title, from a session of many.
void list_keys(benchmark::State& state, Catalogues& c, std::uint32_t n, int code) {
  Run run(c.pristine(n).folder());
  open_catalogue(run.rt, true);
  constexpr int kKeys = 256;
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    const std::string at = title_at(i++, n);
    run.keys().key(key::esc);
    auto start = Clock::now();
    run.list(at);
    const std::chrono::duration<double> opening = Clock::now() - start;
    for (int k = 0; k < kKeys; ++k) run.keys().key(code);
    run.keys().key(key::esc);
    start = Clock::now();
    run.list(at);
    const std::chrono::duration<double> whole = Clock::now() - start;
    state.SetIterationTime(std::max(0.0, (whole - opening).count()) / kKeys);
  }
}

void move_line(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  list_keys(state, c, n, key::down);
}
void move_page(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  list_keys(state, c, n, key::pgdn);
}

void lookup(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  Run run(c.pristine(n).folder());
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    run.keys().text(lower(rtrim(title_at(i++, n)))).key(key::enter);
    OpenCatalogue found = GET_TITL(run.rt, "View");
    if (!found) {
      state.SkipWithError("title not found");
      break;
    }
    state.PauseTiming();
    run.rt.work.close();  // outside the timing; the guard's close is then a no-op
    state.ResumeTiming();
  }
}

void copy_catalogue(const CatalogueFiles& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const fs::path& p :
       {from.table(), from.index(1), from.index(2), from.index(3), from.index(4)})
    fs::copy_file(p, to / p.filename());
}

// Deletes one entry and packs, from a fresh copy of the catalogue made outside the
// timing: the record a title at random leads to, or the first record of the table,
// behind which every record moves and every index entry is renumbered.
void delete_entry(benchmark::State& state, Catalogues& c, std::uint32_t n, bool first_record) {
  const CatalogueFiles& files = c.pristine(n);
  const fs::path dir = c.scratch(n);
  std::uint32_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    copy_catalogue(files, dir);
    ::sync();  // the copy's writing back would otherwise land inside the timing
    {
      Run run(dir);
      open_catalogue(run.rt, true);
      if (first_record)
        run.rt.work.go_to(1);
      else
        run.rt.work.seek(upper(title_at(i++, n)));
      state.ResumeTiming();
      run.rt.work.mark_deleted();
      run.rt.work.pack();
      run.rt.work.close();
      state.PauseTiming();
      if (run.rt.work.is_open()) state.SkipWithError("still open");
    }
    state.ResumeTiming();
  }
}

void delete_one(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  delete_entry(state, c, n, false);
}

void delete_first(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  delete_entry(state, c, n, true);
}

// The floor: MOVIE.DAT copied once to a new file and the copy flushed, as
// `cp MOVIE.DAT x && sync` does it (cp copies with copy_file_range; the flush is the
// copy's own, so that other programs' writing back stays out of it).
void copy_table(benchmark::State& state, Catalogues& c, std::uint32_t n) {
  const fs::path from = c.pristine(n).table();
  const fs::path to = c.scratch(n) / "COPY.DAT";
  fs::create_directories(to.parent_path());
  for ([[maybe_unused]] auto _ : state) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) state.SkipWithError("cannot open");
    for (ssize_t got = 1; got > 0;) {
      got = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
      if (got < 0) state.SkipWithError("copy failed");
    }
    ::fdatasync(out);
    ::close(in);
    ::close(out);
  }
}

using BenchFn = void (*)(benchmark::State&, Catalogues&, std::uint32_t);

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  benchmark::Initialize(&argc, argv);
  Catalogues catalogues(bench_folder());
  struct Entry {
    const char* name;
    const char* side;
    BenchFn fn;
    benchmark::TimeUnit unit;
    bool manual;
    int iterations;  // 0: as many as Google Benchmark wants
  };
  const Entry entries[] = {
      {"OpenList", "reelix", open_list, benchmark::kMicrosecond, false, 0},
      // Each iteration is a session of many keys: a few sessions are plenty.
      {"ListLine", "reelix", move_line, benchmark::kMicrosecond, true, 40},
      {"ListPage", "reelix", move_page, benchmark::kMicrosecond, true, 40},
      {"LookupTitle", "reelix", lookup, benchmark::kMicrosecond, false, 0},
      // Each delete starts from a fresh copy of the catalogue, made outside the timing.
      {"DeleteOne", "reelix", delete_one, benchmark::kMillisecond, false, 5},
      {"DeleteOne", "floor", copy_table, benchmark::kMillisecond, false, 5},
      {"DeleteFirst", "reelix", delete_first, benchmark::kMillisecond, false, 5},
      {"DeleteFirst", "floor", copy_table, benchmark::kMillisecond, false, 5},
  };
  for (std::uint32_t n : bench_sizes()) {
    for (const Entry& e : entries) {
      auto* b = register_run(
          e.name, e.side, n,
          [fn = e.fn, &catalogues, n](benchmark::State& state) { fn(state, catalogues, n); });
      b->Unit(e.unit);
      if (e.iterations > 0) b->Iterations(e.iterations);
      if (e.manual)
        b->UseManualTime();
      else
        b->UseRealTime();
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
