// Memory-variable files (REELIX.SYS): named values, each a 32-byte entry header and
// its value, then the end byte 0x1A. Reading is bounds-checked: a damaged or missing
// file reads as nothing, never a fault. Writing replaces the file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelix {

struct FaultPlan;

namespace memvar {
// One entry:
//   offset  size  content
//   ------  ----  -----------------------------------------------------------------
//      0     11   name, upper-case ASCII, ended by 0 and zero-filled
//     11      1   type letter with its high bit set: 0xC3 'C' character,
//                 0xCE 'N' numeric, 0xC4 'D' date, 0xCC 'L' logical
//     12      4   not used (0)
//     16      2   character: value length counting its ending 0, little-endian
//                 (numeric: width and decimals)
//     18     14   not used (0)
//     32      n   the value: characters then 0; numeric and date 8 bytes; logical 1
// After the last entry: 0x1A.
inline constexpr std::size_t entry_header_size = 32;
inline constexpr std::size_t name_size = 11;
inline constexpr std::size_t at_type = 11;
inline constexpr std::size_t at_length = 16;
inline constexpr std::size_t max_name_length = 10;
inline constexpr unsigned char type_bit = 0x80;
inline constexpr char file_end = 0x1A;
}  // namespace memvar

struct MemVar {
  char type = 'C';    // the letter without its high bit
  std::string value;  // character values without the ending 0; others as stored
  bool operator==(const MemVar&) const = default;
};

using MemVars = std::map<std::string, MemVar, std::less<>>;  // by upper-case name

// Every entry by name (a later entry of the same name wins); nothing when the file is
// missing, unreadable or damaged anywhere before its end byte.
std::optional<MemVars> read_memvar_file(const std::filesystem::path& path);
std::optional<MemVars> parse_memvar_bytes(std::string_view bytes);

// Character entries in the order given, then the end byte; through a temporary file
// renamed over `path`. Throws RuntimeFault for a name that is not 1 to 10 characters
// or a failed write. `faults` (tests only) goes to the files written.
void write_memvar_file(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       FaultPlan* faults = nullptr);

inline constexpr std::size_t label_length = 10;

// The two user-defined type names, when both are character values of exactly 10
// characters; nothing otherwise (the file is then not valid).
std::optional<std::pair<std::string, std::string>> user_labels(const std::optional<MemVars>& vars);
// Writes USR_DEF1 then USR_DEF2: 87 bytes for two 10-character labels.
void write_user_labels(const std::filesystem::path& path, std::string_view usr_def1,
                       std::string_view usr_def2, FaultPlan* faults = nullptr);

}  // namespace reelix
