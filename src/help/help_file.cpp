/*
 * Stores help lines as scrambled records of a table and reads them back. Both readers go through
 * open_help, which hands out a table only once its help field is known to exist and to be of
 * character type. The same scrambling call serves both ways, as exclusive-or undoes itself.
 */
#include "help/help_file.h"

#include "help/help_scramble.h"
#include "storage/fault.h"
#include "storage/table/table.h"

namespace reelix {

namespace {

struct OpenHelp {
  Table table;
  std::size_t field = 0;
};

// A damaged or foreign file is no reason to stop the program: help is simply off.
std::optional<OpenHelp> open_help(const std::filesystem::path& path) {
  // With an error code the check answers false on a failing path instead of throwing a filesystem
  // error.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    OpenHelp h{Table::open(path, {}, File::Mode::read_only), 0};
    auto field = h.table.field_index(kHelpFieldName);
    if (!field || h.table.field(*field).type != 'C') return std::nullopt;
    h.field = *field;
    return h;
  } catch (const RuntimeFault&) {
    return std::nullopt;
  }
}

}  // namespace

void write_help_file(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     Date today) {
  Table::create(path, {{std::string(kHelpFieldName), 'C', static_cast<int>(kHelpLineWidth), 0}},
                today);
  Table table = Table::open(path, [today] { return today; });
  for (const std::string& line : lines) {
    std::string padded = line.substr(0, kHelpLineWidth);
    // Padding comes before scrambling so that the blanks are scrambled too; plain blanks in the
    // record would be turned into other characters on reading.
    padded.resize(kHelpLineWidth, ' ');
    table.write_field(table.append_blank(), 0, scramble_help_line(padded));
  }
  table.close();
}

std::optional<std::uint32_t> help_record_count(const std::filesystem::path& path) {
  auto help = open_help(path);
  if (!help) return std::nullopt;
  return help->table.record_count();
}

std::optional<std::vector<std::string>> read_help_file(const std::filesystem::path& path) {
  auto help = open_help(path);
  if (!help) return std::nullopt;
  std::vector<std::string> lines;
  lines.reserve(help->table.record_count());
  try {
    for (std::uint32_t r = 1; r <= help->table.record_count(); ++r)
      lines.push_back(scramble_help_line(help->table.read_field(r, help->field)));
  } catch (const RuntimeFault&) {
    // One unreadable record gives up the lines already read, so a caller gets the whole text or
    // nothing.
    return std::nullopt;
  }
  return lines;
}

}  // namespace reelix
