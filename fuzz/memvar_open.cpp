// Fuzz target for memory-variable files (REELIX.SYS): any bytes are parsed and must
// give entries or nothing, never a crash or a read out of bounds. Labels that are
// found valid must come back the same after being written and read again.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "storage/fault.h"
#include "storage/memvar_file.h"

namespace {

using fuzz::broken_promise;
using fuzz::scratch;

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto vars = reelix::parse_memvar_bytes(bytes);
  if (vars) {
    for (const auto& [name, var] : *vars) {
      if (name.empty() || name.size() > reelix::memvar::max_name_length) broken_promise();
      if (var.value.size() > size) broken_promise();
    }
  }
  const auto labels = reelix::user_labels(vars);
  if (!labels) return 0;
  if (labels->first.size() != reelix::label_length || labels->second.size() != reelix::label_length)
    broken_promise();
  // Labels with a 0 byte cannot be written; every other pair must round-trip.
  if (labels->first.find('\0') != std::string::npos ||
      labels->second.find('\0') != std::string::npos)
    return 0;
  const fs::path path = scratch() / "REELIX.SYS";
  try {
    reelix::write_user_labels(path, labels->first, labels->second);
  } catch (const reelix::RuntimeFault&) {
    broken_promise();
  }
  if (fs::file_size(path) != 87) broken_promise();
  if (reelix::user_labels(reelix::read_memvar_file(path)) != labels) broken_promise();
  return 0;
}
