/*
 * Moves the work area's current record through the catalogue and builds one CSV row per live
 * entry, reusing a single vector of values that first holds the header. Rows gather in a string
 * that is written out in large pieces.
 */
#include "startup/csv_export.h"

#include <algorithm>
#include <string>
#include <vector>

#include "services/catalogue.h"
#include "services/runtime.h"
#include "startup/csv_format.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"

namespace reelix {

namespace {

// Tested after a whole row is added, so a piece may run past this by part of a row.
constexpr std::size_t kWriteBytes = 1 << 20;

void write_out(std::ostream& out, std::string& rows) {
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  rows.clear();
}

}  // namespace

std::uint32_t export_catalogue(Runtime& rt, std::ostream& out) {
  std::vector<std::string> values(catalogue::kFields.size());
  std::transform(catalogue::kFields.begin(), catalogue::kFields.end(), values.begin(),
                 [](const catalogue::FieldDef& f) { return std::string(f.name); });
  std::string rows;
  append_csv_row(rows, values);

  open_catalogue(rt, true);  // in title order, on the first
  std::uint32_t written = 0;
  for (; !rt.work.eof(); rt.work.skip(1)) {
    if (rt.work.deleted()) continue;
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i].clear();
      append_utf8_of_cp437(values[i], rtrim(rt.work.read_field(catalogue::kFields[i].name)));
    }
    append_csv_row(rows, values);
    ++written;
    if (rows.size() >= kWriteBytes) write_out(out, rows);
  }
  rt.work.close();
  // The rows since the last full piece, or just the header when there are no entries.
  write_out(out, rows);
  return written;
}

}  // namespace reelix
