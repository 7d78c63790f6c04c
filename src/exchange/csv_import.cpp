#include "exchange/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "codec/nearest_cp437.h"
#include "codec/utf8.h"
#include "entry/field_rules.h"
#include "exchange/csv_format.h"
#include "exchange/csv_pieces.h"
#include "exchange/message_text.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/table/table.h"
#include "storage/table/table_format.h"
#include "storage/text.h"

namespace reelix {

namespace {

using catalogue::FieldId;

constexpr std::size_t kMostProblems = 20;
constexpr std::size_t kMostChanges = 5;
constexpr std::size_t kFieldCount = catalogue::kFields.size();
// A block of records is made at about this size, so that a large file is never
// copied to grow.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::optional<FieldId> field_named(std::string_view name) {
  for (std::size_t i = 0; i < kFieldCount; ++i)
    if (catalogue::kFields[i].name == name) return static_cast<FieldId>(i);
  return std::nullopt;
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
      return quoted_value(c) + " (" + code_point(f.character) + ") is not in code page 437";
    }
    case Cp437Fault::Kind::none:
      break;
  }
  return {};
}

std::string field_fault(FieldId id, FieldFault fault, std::string_view given) {
  switch (fault) {
    case FieldFault::too_long:
      return quoted_value(given) + " is longer than " + std::to_string(catalogue::width(id)) +
             " characters";
    case FieldFault::not_digits:
      return quoted_value(given) + " is not a whole number";
    case FieldFault::not_a_code: {
      std::string codes;
      for (const PickCode& c : field_codes(id))
        codes += (codes.empty() ? "" : ", ") + std::string(c.code);
      return quoted_value(given) + " is not a " + (id == FieldId::SPEED ? "speed" : "rating") +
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

// The columns of the header row, each the field it fills (nothing: a column the
// catalogue does not have, left out), and the separator the header was found to use.
struct Columns {
  std::vector<std::optional<FieldId>> fields;
  char separator = ',';
};

// The separator of the header line: of a comma, a semicolon and a tab, the one that
// splits it into the most names of the catalogue's fields (quotes aside, as a header's
// names need none); a comma when none splits out a single one.
char header_separator(std::string_view line) {
  line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
  char best = ',';
  std::size_t most = 0;
  for (const char separator : {',', ';', '\t'}) {
    std::size_t known = 0;
    for (std::size_t at = 0; at <= line.size();) {
      const std::size_t end = std::min(line.find(separator, at), line.size());
      std::string name = upper(trim(line.substr(at, end - at)));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
      if (field_named(name)) ++known;
      at = end + 1;
    }
    if (known > most) {
      most = known;
      best = separator;
    }
  }
  return best;
}

// The header row: a known field name per column, none twice, the title among them; a
// column of another name is left out, and named in the notes.
std::optional<Columns> header_columns(ImportRows& out, const CsvReader::Row& row, char separator) {
  std::array<bool, kFieldCount> seen{};
  Columns columns;
  columns.separator = separator;
  bool good = true;
  for (const std::string& given : row.values) {
    const std::optional<FieldId> id = field_named(upper(trim(given)));
    columns.fields.push_back(id);
    if (!id) {
      out.notes.push_back("column " + quoted_value(given) + " left out");
      continue;
    }
    const auto i = static_cast<std::size_t>(*id);
    if (seen[i]) {
      problem(out, row.line, {}, "column " + std::string(catalogue::name(*id)) + " twice");
      good = false;
    }
    seen[i] = true;
  }
  if (good && !seen[static_cast<std::size_t>(FieldId::TITLE)]) {
    problem(out, row.line, {}, "no TITLE column, and every entry needs a title");
    good = false;
  }
  if (!good) return std::nullopt;
  return columns;
}

// A whole number as spreadsheets write one: blanks around it and a fraction of zeros
// ("110,0", "110.00", " 110 ") dropped; nothing when what is left is not digits alone
// (a sign, a blank inside, a fraction that is not zero). Blank is blank.
std::optional<std::string_view> whole_number(std::string_view v) {
  v = v.substr(std::min(v.find_first_not_of(' '), v.size()));
  v = v.substr(0, std::min(v.find_last_not_of(' ') + 1, v.size()));
  const std::size_t point = v.find_first_of(".,");
  if (point != std::string_view::npos) {
    const std::string_view fraction = v.substr(point + 1);
    if (point == 0 || fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos)
      return std::nullopt;
    v = v.substr(0, point);
  }
  if (v.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return v;
}

bool decodes_as_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> c = decode_utf8(text, i);
    if (!c) return false;
    i += c->length;
  }
  return true;
}

// UTF-8 text in code page 437, each character the page lacks as its nearest text (the
// table the form uses); the first control character, or the first character with no
// stand-in, is the fault.
Cp437Fault append_nearest_cp437(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> c = decode_utf8(utf8, i);
    if (!c) return {Cp437Fault::Kind::not_utf8, 0};
    if (is_control(c->ch)) return {Cp437Fault::Kind::control, c->ch};
    const std::optional<std::string> near = nearest_cp437(c->ch);
    if (!near) return {Cp437Fault::Kind::lacking, c->ch};
    out += *near;
    i += c->length;
  }
  return {};
}

// Windows-1252 text as UTF-8; nothing when it holds one of the five bytes that code
// page leaves without a character.
std::optional<std::string> utf8_of_windows_1252(std::string_view text) {
  static constexpr char32_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const char32_t cp = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
    if (cp == 0) return std::nullopt;
    append_utf8(out, cp);
  }
  return out;
}

// Checks the rows under the header into records, or names what is wrong with them.
class RowChecker {
 public:
  RowChecker(ImportRows& out, const Columns& columns, const RecordLayout& layout)
      : out_(out), columns_(columns), layout_(layout) {}

  void entry(const CsvReader::Row& row) {
    if (row.values.size() != columns_.fields.size()) {
      problem(out_, row.line, {},
              count_of(row.values.size(), "value", "values") + ", where the header names " +
                  count_of(columns_.fields.size(), "column", "columns"));
      return;
    }
    // Made in place at the end of the records, and taken off again if the row is wrong.
    if (out_.blocks.empty() || out_.blocks.back().size() + layout_.length > kBlockBytes) {
      out_.blocks.emplace_back();
      out_.blocks.back().reserve(kBlockBytes);
    }
    std::string& records = out_.blocks.back();
    const std::size_t start = records.size();
    records.append(layout_.length, ' ');
    bool good = true;
    for (std::size_t k = 0; k < columns_.fields.size(); ++k) {
      if (!columns_.fields[k]) continue;
      const FieldId id = *columns_.fields[k];
      const std::string& given = row.values[k];
      std::string_view text = given;  // printable ASCII reads the same in code page 437
      if (!row.plain[k]) {
        // Bytes that are no UTF-8 are what a spreadsheet writes in Windows-1252, and
        // are read so where that code page has a character for each of them.
        std::string_view utf8 = given;
        bool as_1252 = false;
        if (!decodes_as_utf8(given)) {
          if (std::optional<std::string> read = utf8_of_windows_1252(given)) {
            as_1252 = true;
            out_.windows_1252 = true;
            utf8_ = std::move(*read);
            utf8 = utf8_;
          }
        }
        text_.clear();
        Cp437Fault f = append_cp437_of_utf8(text_, utf8);
        // A letter the page lacks is stored as the form stores it: its nearest text.
        if (f.kind == Cp437Fault::Kind::lacking) {
          text_.clear();
          f = append_nearest_cp437(text_, utf8);
          if (f.kind == Cp437Fault::Kind::none) changed(row.line, id, utf8, text_);
        }
        if (f.kind != Cp437Fault::Kind::none) {
          problem(out_, row.line, catalogue::name(id),
                  text_fault(f) + (as_1252 ? " (read as Windows-1252)" : ""));
          good = false;
          continue;
        }
        text = text_;
      }
      text = unguard_formula(text);
      if (whole_number_field(id)) {
        const std::optional<std::string_view> number = whole_number(text);
        if (!number) {
          problem(out_, row.line, catalogue::name(id),
                  field_fault(id, FieldFault::not_digits, given));
          good = false;
          continue;
        }
        text = *number;
      }
      // A field the table lacks is checked and left out.
      const std::optional<RecordLayout::Place>& place = layout_.at[static_cast<std::size_t>(id)];
      place_.assign(catalogue::size(id), ' ');
      const std::span<char> field =
          place ? std::span<char>(records.data() + start + place->offset, place->width)
                : std::span<char>(place_);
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
  void changed(std::size_t line, FieldId id, std::string_view given, std::string_view stored) {
    ++out_.changed_count;
    if (out_.changes.size() >= kMostChanges) return;
    std::string shown;
    append_utf8_of_cp437(shown, rtrim(stored));
    out_.changes.push_back("line " + std::to_string(line) + ", " +
                           std::string(catalogue::name(id)) + ": " + quoted_value(given) +
                           " stored as " + quoted_value(shown));
  }

  const RecordLayout& layout_;
  std::string text_;
  std::string utf8_;
  std::string place_;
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

PieceRows check_piece(const Columns& columns, const RecordLayout& layout, CsvPieces::Piece piece) {
  PieceRows out;
  RowChecker checker(out.rows, columns, layout);
  TextStream in(piece.text);
  CsvReader csv(in, piece.line, columns.separator);
  CsvReader::Row row;
  while (csv.next(row)) checker.entry(row);
  out.broken = csv.problem();
  return out;
}

// The rows of a later piece after those of the pieces before it; only problems are
// kept once there is one.
void take(ImportRows& out, ImportRows&& piece) {
  out.count += piece.count;
  out.windows_1252 = out.windows_1252 || piece.windows_1252;
  out.changed_count += piece.changed_count;
  for (std::string& c : piece.changes)
    if (out.changes.size() < kMostChanges) out.changes.push_back(std::move(c));
  out.problem_count += piece.problem_count;
  for (std::string& p : piece.problems)
    if (out.problems.size() < kMostProblems) out.problems.push_back(std::move(p));
  if (out.problem_count > 0) {
    out.blocks.clear();
    return;
  }
  for (std::string& block : piece.blocks) out.blocks.push_back(std::move(block));
}

// The pieces read and checked side by side, and taken in the file's order, none past a
// fault of the format, which is returned.
std::string check_pieces(ImportRows& out, CsvPieces& pieces, const Columns& columns,
                         const RecordLayout& layout, std::size_t piece_bytes) {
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
    // Held apart from the task, so that a thread refused leaves it to be checked here.
    auto held = std::make_shared<CsvPieces::Piece>(std::move(piece));
    const auto check = [&columns, &layout, held] {
      return check_piece(columns, layout, std::move(*held));
    };
    try {
      running.push_back(std::async(std::launch::async, check));
    } catch (const std::system_error&) {
      // No thread to be had (a memory limit): the piece is checked when it is taken.
      running.push_back(std::async(std::launch::deferred, check));
    }
  }
  while (!running.empty()) take_first();
  return broken;
}

}  // namespace

ImportRows read_import_rows(std::istream& in, std::size_t piece_bytes, const RecordLayout& layout) {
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
    const char separator = header_separator(piece.text);
    CsvReader csv(text, piece.line, separator);
    CsvReader::Row row;
    headed = csv.next(row);
    if (headed) columns = header_columns(out, row, separator);
    if (columns) {
      RowChecker checker(out, *columns, layout);
      while (csv.next(row)) checker.entry(row);
    }
    broken = csv.problem();
  }
  if (broken.empty()) broken = pieces.problem();
  if (!headed && broken.empty())
    problem(out, 1, {}, "nothing there, where a header row should name the columns");
  if (columns && broken.empty()) broken = check_pieces(out, pieces, *columns, layout, piece_bytes);
  if (broken.empty()) broken = pieces.problem();
  if (broken.empty() && pieces.bad())
    broken = "line " + std::to_string(pieces.line()) + ": the file could not be read to its end";
  if (!broken.empty()) note(out, broken);
  if (out.problem_count > 0) {
    out.blocks.clear();
    out.count = 0;
  }
  return out;
}

namespace {

// A record's fields, its deletion flag aside.
std::uint64_t fields_hash(std::string_view record) {
  return std::hash<std::string_view>{}(record.substr(1));
}

bool same_fields(std::string_view a, std::string_view b) {
  return a.substr(1) == b.substr(1);
}

}  // namespace

std::size_t drop_known_rows(const Table& table, ImportRows& rows) {
  const std::size_t width = table.record_length();
  if (rows.count == 0 || rows.blocks.empty() || rows.blocks.front().size() % width != 0) return 0;
  // The live entries by the hash of their fields, sorted, so a row is looked up in
  // log n steps and its equal read back from the table to be sure.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> held;
  held.reserve(table.record_count());
  const auto block = static_cast<std::uint32_t>(std::max<std::size_t>(1, (1U << 20) / width));
  for (std::uint32_t first = 1; first <= table.record_count(); first += block) {
    const std::uint32_t n = std::min(block, table.record_count() - first + 1);
    const std::string records = table.read_records(first, n);
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::string_view record =
          std::string_view(records).substr(std::size_t{k} * width, width);
      if (record[0] != dbf::deleted_mark) held.emplace_back(fields_hash(record), first + k);
    }
  }
  std::sort(held.begin(), held.end());
  const auto in_table = [&](std::uint64_t hash, std::string_view record) {
    for (auto at = std::lower_bound(held.begin(), held.end(), std::pair{hash, std::uint32_t{0}});
         at != held.end() && at->first == hash; ++at)
      if (same_fields(table.read_record(at->second), record)) return true;
    return false;
  };
  // The rows kept so far, for a row the file holds twice.
  std::unordered_multimap<std::uint64_t, std::string_view> kept;
  std::vector<std::string> blocks;
  std::size_t dropped = 0;
  for (const std::string& from : rows.blocks) {
    std::string& to = blocks.emplace_back();
    to.reserve(from.size());
    for (std::size_t at = 0; at < from.size(); at += width) {
      const std::string_view record = std::string_view(from).substr(at, width);
      const std::uint64_t hash = fields_hash(record);
      const auto [first, last] = kept.equal_range(hash);
      const bool twice =
          std::any_of(first, last, [&](const auto& k) { return same_fields(k.second, record); });
      if (twice || in_table(hash, record)) {
        ++dropped;
        continue;
      }
      kept.emplace(hash, record);
      to.append(record);
    }
  }
  // The views in `kept` point into the old blocks: they go only now.
  kept.clear();
  rows.blocks = std::move(blocks);
  rows.count -= static_cast<std::uint32_t>(dropped);
  return dropped;
}

RecordLayout import_layout(Runtime& rt) {
  const auto path = dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE");
  if (!WorkArea::file_exists(path)) return RecordLayout::catalogue();
  const OpenCatalogue open(rt, false);
  return RecordLayout::of(rt.work.table());
}

void append_import_rows(Runtime& rt, const ImportRows& rows, const std::function<bool()>& go_on,
                        bool replace) {
  const std::string table = data_name(rt, "MOVIE.DAT");
  const auto path = dos_path(rt, table, "USE");
  const bool created = !WorkArea::file_exists(path);
  if (!created && replace) {
    replace_entries(rt, rows.blocks, go_on);
    return;
  }
  if (!created && rows.count == 0) return;  // nothing to add, so nothing is written
  if (created) CREATEDBF(rt, table, catalogue_structure());
  try {
    const OpenCatalogue open(rt, false);
    append_entries(rt, rows.blocks, go_on);
  } catch (...) {
    // A catalogue made for the rows goes with them, and so do the indexes made for it.
    if (created) {
      rt.work.close();
      std::error_code ec;
      std::filesystem::remove(path, ec);
      for (int order = 1; order <= 4; ++order)
        std::filesystem::remove(dos_path(rt, index_name(rt, order), "SET INDEX"), ec);
    }
    throw;
  }
}

}  // namespace reelix
