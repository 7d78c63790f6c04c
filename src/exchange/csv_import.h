// --import: the rows of a CSV (csv_format.h) under a header row naming the catalogue's
// fields, in any order and any case (a field with no column is left blank, a column of
// another name left out), separated by commas, semicolons or tabs as the header shows,
// UTF-8 or (value by value, where it is not UTF-8) Windows-1252, each row
// checked as the record form checks what is typed into it; then appended to the
// catalogue all together, or not at all when any row is wrong or anything fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "exchange/record_layout.h"

namespace reelix {

struct Runtime;
class Table;

struct ImportRows {
  // The entries laid out as records of the table they go to (record_layout.h), back to
  // back in blocks of about a megabyte, so that a large file is never copied to grow.
  std::vector<std::string> blocks;
  std::uint32_t count = 0;
  // What is wrong, "line 5, YEAR: "19x9" is not a whole number", the first few of them.
  std::vector<std::string> problems;
  std::size_t problem_count = 0;  // all of them
  // What the summary says besides the count: columns left out ("column "Ausgeliehen
  // an" left out"), in the header's order.
  std::vector<std::string> notes;
  bool windows_1252 = false;  // some values were not UTF-8 and were read as Windows-1252
  // Values holding letters code page 437 lacks, stored as their nearest text: the first
  // few ("line 5, TITLE: "Être et avoir" stored as "Etre et avoir""), and how many.
  std::vector<std::string> changes;
  std::size_t changed_count = 0;
};

// Reads and checks every row; nothing is written anywhere. The file is cut into pieces
// of whole rows of about `piece_bytes`, read and checked side by side; what comes out
// does not depend on their size. A thread that cannot be started is a std::system_error.
inline constexpr std::size_t kImportPieceBytes = std::size_t{1} << 20;
ImportRows read_import_rows(std::istream& in, std::size_t piece_bytes = kImportPieceBytes,
                            const RecordLayout& layout = RecordLayout::catalogue());

// Drops the rows equal in every field to a live entry of `table` or to an earlier row
// of the file, so that importing the catalogue's own export adds nothing; how many went.
std::size_t drop_known_rows(const Table& table, ImportRows& rows);

// The layout of the catalogue's table the rows will go to (the one a new catalogue
// gets when there is none yet).
RecordLayout import_layout(Runtime& rt);

// Appends checked rows to the catalogue, which the caller holds the lock of, making it
// first when there is none, and builds the four indexes anew: one change, all or
// nothing (append_entries). With `replace` the rows take the place of every entry
// (replace_entries). On any fault or a stop asked by `go_on`, MOVIE.DAT and its
// indexes are left as they were, a catalogue made for the rows removed again.
void append_import_rows(Runtime& rt, const ImportRows& rows,
                        const std::function<bool()>& go_on = {}, bool replace = false);

}  // namespace reelix
