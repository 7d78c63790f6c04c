// Fuzz target for the CSV an import reads: any bytes give checked records or problems,
// never a crash or a read out of bounds, and the same ones read in pieces of a line as
// read whole. A file taken whole must hold records of the catalogue's layout, and those
// records written as an export writes them must be read back the same.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "fuzz_support.h"
#include "storage/catalogue_schema.h"

namespace {

using fuzz::broken_promise;

constexpr std::size_t kRecordLength = 1 + reelix::catalogue::kRecordWidth;

reelix::ImportRows read(const std::string& bytes,
                        std::size_t piece_bytes = reelix::kImportPieceBytes) {
  std::istringstream in(bytes);
  return reelix::read_import_rows(in, piece_bytes);
}

std::string records_of(const reelix::ImportRows& rows) {
  return std::accumulate(rows.blocks.begin(), rows.blocks.end(), std::string());
}

// The records as --export writes them.
std::string exported(const reelix::ImportRows& rows) {
  reelix::ExportRows csv;
  std::vector<std::string> fields(reelix::catalogue::kFields.size());
  for (const std::string& block : rows.blocks) {
    for (std::size_t at = 0; at < block.size(); at += kRecordLength) {
      std::size_t offset = at + 1;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto width = static_cast<std::size_t>(reelix::catalogue::kFields[i].width);
        fields[i] = block.substr(offset, width);
        offset += width;
      }
      csv.add(fields);
    }
  }
  return csv.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const reelix::ImportRows rows = read(bytes);
  if (rows.problems.size() > rows.problem_count || rows.problems.size() > 20) broken_promise();
  const std::string records = records_of(rows);
  const reelix::ImportRows pieces = read(bytes, 1);
  if (pieces.problems != rows.problems || pieces.problem_count != rows.problem_count ||
      pieces.count != rows.count || records_of(pieces) != records)
    broken_promise();
  if (rows.problem_count > 0) {
    if (rows.count != 0 || !records.empty()) broken_promise();
    return 0;
  }
  if (records.size() != std::size_t{rows.count} * kRecordLength) broken_promise();
  const reelix::ImportRows again = read(exported(rows));
  if (again.problem_count != 0 || again.count != rows.count || records_of(again) != records)
    broken_promise();
  return 0;
}
