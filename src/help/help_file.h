// REELIX.HLP on disk: a dBASE III table with one character field HELP_INFO, one
// scrambled help line per record, used in physical order, deletion marks ignored. It is
// usable only with more than 12 records; anything unreadable counts as no help file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace reelix {

inline constexpr std::string_view kHelpFileName = "REELIX.HLP";
inline constexpr std::string_view kHelpFieldName = "HELP_INFO";
// Lines are shown from column 4 and the window's right frame is at column 40.
inline constexpr std::size_t kHelpLineWidth = 36;
inline constexpr std::uint32_t kMinHelpRecords = 13;

// Writes the table anew: each line padded with blanks to the field's width, then
// scrambled. Lines longer than the field are cut. Throws RuntimeFault on a file error.
void write_help_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     Date today);

// The number of records of a readable help table; nothing when the file is missing, is
// not a dBASE III table, or has no character field HELP_INFO.
std::optional<std::uint32_t> help_record_count(const std::filesystem::path& path);

// Every record's HELP_INFO unscrambled, record 1 first, including deletion-marked ones;
// nothing under the same conditions as help_record_count.
std::optional<std::vector<std::string>> read_help_file(const std::filesystem::path& path);

}  // namespace reelix
