// --export: every live entry of the catalogue in title order, as CSV rows (csv_format.h)
// under a header row of the fifteen field names, each value without the blanks that
// pad it in the table, in UTF-8, one that a spreadsheet would run as a formula with a
// "'" before it (csv_format.h). An entry marked deleted is left out.
#pragma once

#include <cstdint>
#include <functional>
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

// Where the rows go, a megabyte or so at a time.
using ExportSink = std::function<void(std::string_view rows)>;

// Reads the catalogue without changing any of its files (the table and the title
// index opened read-only; an index that no longer describes the table is read around,
// not rebuilt) and writes the rows; the number of entries written. `go_on` is asked
// between blocks; false ends the export with a fault.
std::uint32_t export_catalogue(Runtime& rt, const ExportSink& write,
                               const std::function<bool()>& go_on = {});

}  // namespace reelix
