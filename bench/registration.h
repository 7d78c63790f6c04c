// How the benchmark programs name and register their runs: "<operation>/<side>/<records>",
// the side "reelix", its peer ("sqlite") or the floor, as bench/ratios.py reads them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace reelix::bench {

// The registered run, for the caller to set its unit, iterations and clock.
inline benchmark::internal::Benchmark* register_run(std::string_view operation,
                                                    std::string_view side, std::uint32_t records,
                                                    std::function<void(benchmark::State&)> fn) {
  std::string name(operation);
  name.append("/").append(side).append("/").append(std::to_string(records));
  return benchmark::RegisterBenchmark(name.c_str(), std::move(fn));
}

}  // namespace reelix::bench
