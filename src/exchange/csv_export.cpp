/*
 * Settles the order of the record numbers first, then reads each record, picks its fields by name
 * and lets ExportRows turn them into CSV text. That text doubles as the output buffer:
 * export_catalogue hands it to the sink and clears it whenever it has grown large enough, and once
 * more at the end. The header row is put there by the constructor, so it leaves with the first
 * block.
 */
#include "exchange/csv_export.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "exchange/csv_format.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/index/index.h"
#include "storage/index/key_expressions.h"
#include "storage/table/table.h"
#include "storage/table/table_format.h"
#include "storage/text.h"

namespace reelix {

namespace {

constexpr std::size_t kWriteBytes = 1 << 20;

}  // namespace

// values_ holds the field names for the header row, then serves as scratch space for each entry.
// Its size never changes, which keeps every row as wide as the header.
ExportRows::ExportRows() : values_(catalogue::kFields.size()) {
  std::transform(catalogue::kFields.begin(), catalogue::kFields.end(), values_.begin(),
                 [](const catalogue::FieldDef& f) { return std::string(f.name); });
  append_csv_row(text_, values_);
}

void ExportRows::add(std::span<const std::string> fields) {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    values_[i].clear();
    // Fields missing from a short span stay empty, and those beyond the header's width are
    // ignored.
    if (i < fields.size()) append_utf8_of_cp437(values_[i], rtrim(fields[i]));
    guard_formula(values_[i]);
  }
  append_csv_row(text_, values_);
}

namespace {

// The live records' numbers in title order, from the title index when it describes the
// table as it is; else (an index left stale, which an export does not rebuild) from
// the keys of the table sorted here as the index sorts them.
std::vector<std::uint32_t> title_order(const Table& t, const std::filesystem::path& title_index,
                                       FaultPlan* faults) {
  std::vector<std::uint32_t> order;
  const KeyExpression& title = catalogue_keys().front();
  if (IndexFile::trusted(title_index, t.stamp())) {
    const IndexFile index =
        IndexFile::open(title_index, t.record_count(), faults, File::Mode::read_only);
    // An index matching the table's stamp may still be built on another key; its order would not
    // be by title, so the sort below takes over.
    if (index.key_text() == title.text) {
      order.reserve(index.size());
      for (IndexFile::Cursor c = index.first(); c.valid(); c.next())
        order.push_back(c.entry().recno);
      return order;
    }
  }
  const BoundKey key(title, t);
  std::vector<std::pair<std::string, std::uint32_t>> keys;
  std::string k;
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    if (t.deleted(r)) continue;
    key.key_into(t.read_record(r), k);
    keys.emplace_back(k, r);
  }
  // Pairs compare by key, then by record number, so entries with equal keys come out in table
  // order.
  std::sort(keys.begin(), keys.end());
  order.reserve(keys.size());
  for (const auto& [unused, r] : keys) order.push_back(r);
  return order;
}

}  // namespace

std::uint32_t export_catalogue(Runtime& rt, const ExportSink& write,
                               const std::function<bool()>& go_on) {
  FaultPlan* faults = rt.work.fault_plan();
  const Table t = Table::open(dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE"), {},
                              File::Mode::read_only, faults);
  const std::vector<std::uint32_t> order =
      title_order(t, dos_path(rt, index_name(rt, 1), "SET INDEX"), faults);
  // Columns are looked up by name once; a field the table lacks has no index and is exported as an
  // empty value.
  std::vector<std::optional<std::size_t>> columns(catalogue::kFields.size());
  std::transform(catalogue::kFields.begin(), catalogue::kFields.end(), columns.begin(),
                 [&t](const catalogue::FieldDef& f) { return t.field_index(f.name); });

  ExportRows rows;
  std::vector<std::string> fields(catalogue::kFields.size());
  std::uint32_t written = 0;
  for (const std::uint32_t recno : order) {
    const std::string record = t.read_record(recno);
    // The sorted path has left deleted records out already, but the numbers taken from the index
    // have not been checked.
    if (record[0] == dbf::deleted_mark) continue;
    for (std::size_t i = 0; i < fields.size(); ++i)
      fields[i] = columns[i] ? std::string(t.field_of(record, *columns[i])) : std::string();
    rows.add(fields);
    ++written;
    if (rows.text().size() >= kWriteBytes) {
      // Asked only when a block is full, so an export smaller than kWriteBytes runs to its end
      // without asking. The throw comes before the write, so the pending block is not sent.
      if (go_on && !go_on()) throw RuntimeFault(FaultKind::miscellaneous, "stopped", "COPY TO");
      write(rows.text());
      rows.text().clear();
    }
  }
  // Sends what is left after the last full block; for a catalogue with no live entries that is the
  // header row alone.
  write(rows.text());
  rows.text().clear();
  return written;
}

}  // namespace reelix
