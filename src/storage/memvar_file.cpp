/*
 * Converts between the bytes of a memory-variable file and a map of named values. Reading goes
 * from read_memvar_file, which turns a RuntimeFault into nothing, to parse_memvar_bytes, which
 * walks the entries with one running offset; user_labels then picks the two labels from the
 * resulting map. Writing goes from write_user_labels to write_memvar_file, which checks and
 * encodes all entries in memory first. The reader accepts four value types, the writer produces
 * character entries only.
 */
#include "storage/memvar_file.h"

#include <system_error>

#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/text.h"

namespace reelix {

namespace {

// The caller must ensure that at + 1 lies inside b. Without the unsigned casts a byte of 0x80 or
// more could sign-extend into the high bits.
std::size_t get_u16(std::string_view b, std::size_t at) {
  return static_cast<std::size_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::size_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The size of an entry's value, or nothing for a type this format does not have.
std::optional<std::size_t> value_size(char type, std::string_view header) {
  switch (type) {
    case 'C':
      return get_u16(header, memvar::at_length);
    case 'N':
    case 'D':
      return 8;
    case 'L':
      return 1;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<MemVars> parse_memvar_bytes(std::string_view bytes) {
  MemVars vars;
  std::size_t at = 0;
  // A file that simply stops after a whole entry is read as ended there.
  while (at < bytes.size() && bytes[at] != memvar::file_end) {
    if (bytes.size() - at < memvar::entry_header_size) return std::nullopt;
    std::string_view header = bytes.substr(at, memvar::entry_header_size);
    std::string_view name = header.substr(0, memvar::name_size);
    std::size_t end = name.find('\0');
    // Rejects an empty name and one that fills all 11 bytes without an ending 0.
    if (end == 0 || end == std::string_view::npos) return std::nullopt;
    name = name.substr(0, end);
    const auto type_byte = static_cast<unsigned char>(header[memvar::at_type]);
    if ((type_byte & memvar::type_bit) == 0) return std::nullopt;
    // For example, 0xC3 becomes 0x43, 'C'.
    const char type = static_cast<char>(type_byte & ~memvar::type_bit);
    std::optional<std::size_t> size = value_size(type, header);
    if (!size) return std::nullopt;
    at += memvar::entry_header_size;
    // The offset is at most bytes.size() here, so the subtraction cannot wrap. A cut-off value
    // discards the entries already parsed too.
    if (bytes.size() - at < *size) return std::nullopt;
    std::string_view value = bytes.substr(at, *size);
    if (type == 'C') {
      // The stored length counts the ending 0, which must be there.
      if (value.empty() || value.back() != '\0') return std::nullopt;
      value.remove_suffix(1);
    }
    vars[upper(name)] = MemVar{type, std::string(value)};
    at += *size;
  }
  return vars;
}

std::optional<MemVars> read_memvar_file(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code the check does not throw on a missing path; a directory is refused here as
  // well.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    File f(path, File::Mode::read_only, "RESTORE");
    // A memory-variable file of this program is tiny; anything huge is not one.
    constexpr std::size_t most = 1 << 20;
    // Checked before the read, so a huge file is never loaded into memory.
    if (f.size() > most) return std::nullopt;
    return parse_memvar_bytes(f.read(0, static_cast<std::size_t>(f.size())));
  } catch (const RuntimeFault&) {
    return std::nullopt;  // unreadable reads as not valid; the caller rewrites it
  }
}

void write_memvar_file(const std::filesystem::path& path,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       FaultPlan* faults) {
  std::string bytes;
  for (const auto& [name, value] : entries) {
    if (name.empty() || name.size() > memvar::max_name_length ||
        name.find('\0') != std::string::npos)
      throw RuntimeFault(FaultKind::miscellaneous, "variable name not 1 to 10 characters", "SAVE",
                         name);
    // The 16-bit length also counts the ending 0, so the longest value is 65534 characters.
    if (value.size() + 1 > 0xFFFF || value.find('\0') != std::string::npos)
      throw RuntimeFault(FaultKind::miscellaneous, "value cannot be saved", "SAVE", name);
    std::string header(memvar::entry_header_size, '\0');
    // At most 10 of the 11 name bytes are filled, which leaves the ending 0 the parser requires.
    header.replace(0, name.size(), upper(name));
    header[memvar::at_type] = static_cast<char>('C' | memvar::type_bit);
    const std::size_t length = value.size() + 1;
    // Low byte first, as get_u16 reads it: a 10-character label has length 11, stored as 0x0B
    // 0x00.
    header[memvar::at_length] = static_cast<char>(length & 0xFF);
    header[memvar::at_length + 1] = static_cast<char>((length >> 8) & 0xFF);
    bytes += header;
    bytes += value;
    bytes += '\0';
  }
  bytes += memvar::file_end;

  // A bad name or value has thrown by now, before the existing file is touched.
  File::replace(
      path, ".new", "SAVE", [&bytes](File& out) { out.write(0, bytes); }, faults);
}

std::optional<std::pair<std::string, std::string>> user_labels(const std::optional<MemVars>& vars) {
  if (!vars) return std::nullopt;
  // The pointer returned refers into vars; the labels are copied only at the final return.
  auto label = [&](std::string_view name) -> const std::string* {
    auto it = vars->find(name);
    if (it == vars->end() || it->second.type != 'C' || it->second.value.size() != label_length)
      return nullptr;
    return &it->second.value;
  };
  const std::string* one = label("USR_DEF1");
  const std::string* two = label("USR_DEF2");
  if (one == nullptr || two == nullptr) return std::nullopt;
  return std::pair{*one, *two};
}

void write_user_labels(const std::filesystem::path& path, std::string_view usr_def1,
                       std::string_view usr_def2, FaultPlan* faults) {
  write_memvar_file(
      path, {{"USR_DEF1", std::string(usr_def1)}, {"USR_DEF2", std::string(usr_def2)}}, faults);
}

}  // namespace reelix
