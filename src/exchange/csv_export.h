// --export: every live entry of the catalogue in title order, as CSV rows (csv_format.h)
// under a header row of the fifteen field names, each value without the blanks that
// pad it in the table, in UTF-8. An entry marked deleted is left out.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

struct Runtime;

// The text of an export, a row at a time: the header row first, then a row per entry.
class ExportRows {
 public:
  ExportRows();
  // An entry's fifteen fields in table order, code page 437, padded or not.
  void add(std::span<const std::string> fields);
  // The rows so far; the writer may take them away as it goes.
  std::string& text() { return text_; }

 private:
  std::string text_;
  std::vector<std::string> values_;
};

// Opens the catalogue with its indexes, which must be current, writes the rows and
// closes it again; the number of entries written.
std::uint32_t export_catalogue(Runtime& rt, std::ostream& out);

}  // namespace reelix
