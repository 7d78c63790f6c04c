// REELIX.SYS as bytes, written out by hand from the memory-variable entry layout, for
// tests that check what the program wrote: a 32-byte header, the value and its 0 byte.
#pragma once

#include <string>

namespace reelix::testing {

inline std::string memvar_entry(const std::string& name, const std::string& value) {
  std::string e(32, '\0');
  e.replace(0, name.size(), name);
  e[11] = static_cast<char>(0xC3);
  e[16] = static_cast<char>(value.size() + 1);
  return e + value + '\0';
}

// The file the program writes: USR_DEF1, USR_DEF2, then the end byte.
inline std::string labels_file(const std::string& usr_def1, const std::string& usr_def2) {
  return memvar_entry("USR_DEF1", usr_def1) + memvar_entry("USR_DEF2", usr_def2) + "\x1A";
}

}  // namespace reelix::testing
