// The process's peak resident memory from the moment a PeakMemory is made: Linux keeps
// it in /proc/self/status (VmHWM) and resets it on "5" written to /proc/self/clear_refs.
// Memory freed earlier but still held by the allocator is given back first, so what an
// earlier benchmark left behind is not counted as this one's.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace reelix::bench {

class PeakMemory {
 public:
  PeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
  }
  double megabytes() const {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
  }
};

}  // namespace reelix::bench
