#include "startup/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <string_view>
#include <thread>

#include "codec/utf8.h"
#include "entry/field_rules.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "startup/catalogue_check.h"
#include "startup/csv_format.h"
#include "startup/csv_pieces.h"
#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/text.h"

namespace reelix {

namespace {

using catalogue::FieldId;

constexpr std::size_t kMostProblems = 20;
constexpr std::size_t kFieldCount = catalogue::kFields.size();
constexpr std::size_t kRecordLength = 1 + catalogue::kRecordWidth;
constexpr std::size_t kBlockBytes = 4096 * kRecordLength;
// Adding one row to the four indexes costs about what a hundred records add to a
// build of all four from the table: past that share a build is the cheaper way.
constexpr std::uint64_t kInsertsPerBuild = 100;

// Where each field starts in a record, after its deletion flag.
constexpr std::array<std::size_t, kFieldCount> kOffsets = [] {
  std::array<std::size_t, kFieldCount> at{};
  std::size_t next = 1;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    at[i] = next;
    next += static_cast<std::size_t>(catalogue::kFields[i].width);
  }
  return at;
}();

std::optional<FieldId> field_named(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (catalogue::kFields[i].name == name) return static_cast<FieldId>(i);
  return std::nullopt;
}

std::string in_quotes(std::string_view v) {
  return "\"" + std::string(v) + "\"";
}

std::string code_point(char32_t c) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// What is wrong with a value, as the message says it after "line 5, YEAR: ".
std::string text_fault(const Cp437Fault& f) {
  switch (f.kind) {
    case Cp437Fault::Kind::not_utf8:
      return "not UTF-8 text";
    case Cp437Fault::Kind::control:
      if (f.character == '\n' || f.character == '\r') return "holds a line break";
      if (f.character == '\t') return "holds a tab";
      return "holds the control character " + code_point(f.character);
    case Cp437Fault::Kind::lacking: {
      std::string c;
      append_utf8(c, f.character);
      return in_quotes(c) + " (" + code_point(f.character) + ") is not in code page 437";
    }
    case Cp437Fault::Kind::none:
      break;
  }
  return {};
}

std::string field_fault(FieldId id, FieldFault fault, std::string_view given) {
  switch (fault) {
    case FieldFault::too_long:
      return in_quotes(given) + " is longer than " + std::to_string(catalogue::width(id)) +
             " characters";
    case FieldFault::not_digits:
      return in_quotes(given) + " is not a number";
    case FieldFault::not_a_code: {
      std::string codes;
      for (const PickCode& c : field_codes(id))
        codes += (codes.empty() ? "" : ", ") + std::string(c.code);
      return in_quotes(given) + " is not a " + (id == FieldId::SPEED ? "speed" : "rating") +
             " code (" + codes + ")";
    }
    case FieldFault::blank:
      return "blank, and every entry needs a title";
    case FieldFault::none:
      break;
  }
  return {};
}

void note(ImportRows& out, std::string text) {
  ++out.problem_count;
  if (out.problems.size() < kMostProblems) out.problems.push_back(std::move(text));
}

void problem(ImportRows& out, std::size_t line, std::string_view column, const std::string& what) {
  std::string text = "line " + std::to_string(line);
  if (!column.empty()) text += ", " + std::string(column);
  note(out, text + ": " + what);
}

using Columns = std::vector<FieldId>;

// The header row: a known field name per column, none twice, the title among them.
std::optional<Columns> header_columns(ImportRows& out, const CsvReader::Row& row) {
  std::array<bool, kFieldCount> seen{};
  Columns columns;
  bool good = true;
  for (const std::string& given : row.values) {
    const std::optional<FieldId> id = field_named(upper(trim(given)));
    if (!id) {
      problem(out, row.line, {}, "unknown column " + in_quotes(given));
      good = false;
      continue;
    }
    const auto i = static_cast<std::size_t>(*id);
    if (seen[i]) {
      problem(out, row.line, {}, "column " + std::string(catalogue::name(*id)) + " twice");
      good = false;
    }
    seen[i] = true;
    columns.push_back(*id);
  }
  if (good && !seen[static_cast<std::size_t>(FieldId::TITLE)]) {
    problem(out, row.line, {}, "no TITLE column, and every entry needs a title");
    good = false;
  }
  if (!good) return std::nullopt;
  return columns;
}

// Checks the rows under the header into records, or names what is wrong with them.
class RowChecker {
 public:
  RowChecker(ImportRows& out, const Columns& columns) : out_(out), columns_(columns) {}

  void entry(const CsvReader::Row& row) {
    if (row.values.size() != columns_.size()) {
      problem(out_, row.line, {},
              std::to_string(row.values.size()) + " values, where the header names " +
                  std::to_string(columns_.size()) + " columns");
      return;
    }
    // Made in place at the end of the records, and taken off again if the row is wrong.
    if (out_.blocks.empty() || out_.blocks.back().size() == kBlockBytes) {
      out_.blocks.emplace_back();
      out_.blocks.back().reserve(kBlockBytes);
    }
    std::string& records = out_.blocks.back();
    const std::size_t start = records.size();
    records.append(kRecordLength, ' ');
    bool good = true;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      const FieldId id = columns_[k];
      const std::string& given = row.values[k];
      std::string_view text = given;  // printable ASCII reads the same in code page 437
      if (!row.plain[k]) {
        text_.clear();
        const Cp437Fault f = append_cp437_of_utf8(text_, given);
        if (f.kind != Cp437Fault::Kind::none) {
          problem(out_, row.line, catalogue::name(id), text_fault(f));
          good = false;
          continue;
        }
        text = text_;
      }
      const std::span<char> field(records.data() + start + kOffsets[static_cast<std::size_t>(id)],
                                  catalogue::size(id));
      if (const FieldFault f = check_field_value(id, text, field); f != FieldFault::none) {
        problem(out_, row.line, catalogue::name(id), field_fault(id, f, given));
        good = false;
      }
    }
    if (!good || out_.problem_count > 0) {
      records.resize(start);
      return;
    }
    ++out_.count;
  }

 private:
  ImportRows& out_;
  const Columns& columns_;
  std::string text_;
};

// A piece of text read as a stream, without a copy.
class TextStream : std::streambuf, public std::istream {
 public:
  explicit TextStream(std::string& text) : std::istream(this) {
    setg(text.data(), text.data(), text.data() + text.size());
  }
};

// One piece of the file, read and checked; `broken` names a fault of the format that
// ended the reading, which the rows after it are not read past.
struct PieceRows {
  ImportRows rows;
  std::string broken;
};

PieceRows check_piece(const Columns& columns, CsvPieces::Piece piece) {
  PieceRows out;
  RowChecker checker(out.rows, columns);
  TextStream in(piece.text);
  CsvReader csv(in, piece.line);
  CsvReader::Row row;
  while (csv.next(row)) checker.entry(row);
  out.broken = csv.problem();
  return out;
}

// The rows of a later piece after those of the pieces before it; only problems are
// kept once there is one.
void take(ImportRows& out, ImportRows&& piece) {
  out.count += piece.count;
  out.problem_count += piece.problem_count;
  for (std::string& p : piece.problems)
    if (out.problems.size() < kMostProblems) out.problems.push_back(std::move(p));
  if (out.problem_count > 0) {
    out.blocks.clear();
    return;
  }
  for (std::string& block : piece.blocks) out.blocks.push_back(std::move(block));
}

// The records in the layout of the table they go to, field by field into its fields
// of the same names; nothing when that is the catalogue's own layout.
std::optional<std::string> laid_out_for(const Table& t, std::string_view records) {
  std::vector<std::optional<std::size_t>> from(t.field_count());
  bool same = t.record_length() == kRecordLength && t.field_count() == kFieldCount;
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const Field& f = t.field(i);
    const std::optional<FieldId> id = field_named(upper(f.name));
    if (id) from[i] = static_cast<std::size_t>(*id);
    same = same && id && from[i] == i && f.offset == kOffsets[i] && f.width == catalogue::size(*id);
  }
  if (same) return std::nullopt;
  std::string out;
  std::string record;
  for (std::size_t at = 0; at < records.size(); at += kRecordLength) {
    record.assign(t.record_length(), ' ');
    for (std::size_t i = 0; i < t.field_count(); ++i) {
      if (!from[i]) continue;
      const Field& f = t.field(i);
      const std::size_t n = std::min(f.width, catalogue::size(static_cast<FieldId>(*from[i])));
      record.replace(f.offset, n, records.substr(at + kOffsets[*from[i]], n));
    }
    out += record;
  }
  return out;
}

// A block of rows at a time, each under one count: a kill before a count is written
// leaves that block as whole records past it, taken in at the next open, and nothing
// before them moves.
void append_to_table(Runtime& rt, const std::string& name, const std::vector<std::string>& blocks) {
  const auto path = dos_path(rt, name, "USE");
  try {
    Table t = Table::open(
        path, [&rt] { return rt.platform.clock->today(); }, File::Mode::read_write,
        rt.work.fault_plan());
    for (const std::string& records : blocks) {
      const std::optional<std::string> other = laid_out_for(t, records);
      t.append_records(other ? *other : records);
    }
    t.close();
  } catch (RuntimeFault& fault) {
    // Named as the user knows the file, as every other fault about it is.
    if (fault.kind == FaultKind::open) fault.operand = name;
    fault.file = name;
    throw;
  }
}

void add_one_by_one(Runtime& rt, const std::vector<std::string>& blocks) {
  const OpenCatalogue open(rt, true);
  for (const std::string_view records : blocks) {
    for (std::size_t at = 0; at < records.size(); at += kRecordLength) {
      rt.work.append_blank();
      for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::string_view value =
            records.substr(at + kOffsets[i], catalogue::size(static_cast<FieldId>(i)));
        if (value.find_first_not_of(' ') != std::string_view::npos)
          rt.work.store_field(catalogue::kFields[i].name, value);
      }
    }
  }
}

// The pieces read and checked side by side, and taken in the file's order, none past a
// fault of the format, which is returned.
std::string check_pieces(ImportRows& out, CsvPieces& pieces, const Columns& columns,
                         std::size_t piece_bytes) {
  const std::size_t most = std::max(2U, std::thread::hardware_concurrency());
  std::deque<std::future<PieceRows>> running;
  std::string broken;
  const auto take_first = [&] {
    PieceRows done = running.front().get();
    running.pop_front();
    if (broken.empty()) {
      take(out, std::move(done.rows));
      broken = std::move(done.broken);
    }
  };
  CsvPieces::Piece piece;
  while (broken.empty() && pieces.next(piece, piece_bytes)) {
    if (running.size() == most) take_first();
    running.push_back(
        std::async(std::launch::async, check_piece, std::cref(columns), std::move(piece)));
  }
  while (!running.empty()) take_first();
  return broken;
}

}  // namespace

ImportRows read_import_rows(std::istream& in, std::size_t piece_bytes) {
  ImportRows out;
  CsvPieces pieces(in);
  CsvPieces::Piece piece;
  std::string broken;
  // The header is the first row, looked for a line at a time; a piece that holds more
  // (a file whose lines end in CR alone is one piece) is read on.
  bool headed = false;
  std::optional<Columns> columns;
  while (!headed && broken.empty() && pieces.next(piece, 1)) {
    TextStream text(piece.text);
    CsvReader csv(text, piece.line);
    CsvReader::Row row;
    headed = csv.next(row);
    if (headed) columns = header_columns(out, row);
    if (columns) {
      RowChecker checker(out, *columns);
      while (csv.next(row)) checker.entry(row);
    }
    broken = csv.problem();
  }
  if (!headed && broken.empty())
    problem(out, 1, {}, "nothing there, where a header row should name the columns");
  if (columns && broken.empty()) broken = check_pieces(out, pieces, *columns, piece_bytes);
  if (broken.empty() && pieces.bad())
    broken = "line " + std::to_string(pieces.line()) + ": the file could not be read to its end";
  if (!broken.empty()) note(out, broken);
  if (out.problem_count > 0) {
    out.blocks.clear();
    out.count = 0;
  }
  return out;
}

void append_import_rows(Runtime& rt, const ImportRows& rows) {
  if (rows.count == 0) return;
  const std::string table = data_name(rt, "MOVIE.DAT");
  bool created = false;
  if (!WorkArea::file_exists(dos_path(rt, table, "USE"))) {
    CREATEDBF(rt, table, catalogue_structure());
    created = true;
  }
  const std::uint64_t held = [&] {
    const OpenCatalogue open(rt, false);
    return rt.work.record_count();
  }();
  if (created || rows.count * kInsertsPerBuild >= held || !indexes_current(rt)) {
    append_to_table(rt, table, rows.blocks);
    rebuild_indexes(rt);
  } else {
    add_one_by_one(rt, rows.blocks);
  }
}

}  // namespace reelix
