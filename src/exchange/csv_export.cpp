#include "exchange/csv_export.h"

#include <algorithm>

#include "exchange/csv_format.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"

namespace reelix {

namespace {

constexpr std::size_t kWriteBytes = 1 << 20;

void write_out(std::ostream& out, std::string& rows) {
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  rows.clear();
}

}  // namespace

ExportRows::ExportRows() : values_(catalogue::kFields.size()) {
  std::transform(catalogue::kFields.begin(), catalogue::kFields.end(), values_.begin(),
                 [](const catalogue::FieldDef& f) { return std::string(f.name); });
  append_csv_row(text_, values_);
}

void ExportRows::add(std::span<const std::string> fields) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    values_[i].clear();
    if (i < fields.size()) append_utf8_of_cp437(values_[i], rtrim(fields[i]));
  }
  append_csv_row(text_, values_);
}

std::uint32_t export_catalogue(Runtime& rt, std::ostream& out) {
  ExportRows rows;
  std::vector<std::string> fields(catalogue::kFields.size());
  std::uint32_t written = 0;
  {
    const OpenCatalogue open(rt, true);  // in title order, on the first
    for (; !rt.work.eof(); rt.work.skip(1)) {
      if (rt.work.deleted()) continue;
      for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = rt.work.read_field(catalogue::kFields[i].name);
      rows.add(fields);
      ++written;
      if (rows.text().size() >= kWriteBytes) write_out(out, rows.text());
    }
  }
  write_out(out, rows.text());
  return written;
}

}  // namespace reelix
