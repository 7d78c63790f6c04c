// What the fuzz targets share: the way they stop on a broken promise (an abort the
// fuzzer reports with its input) and a scratch folder of their own under TMPDIR
// (fuzz/run points that at a folder it clears, since libFuzzer's exit skips clean-up).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

[[noreturn]] inline void broken_promise() {
  std::abort();
}

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "reelix-fuzz-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

}  // namespace fuzz
