// --import: the rows of a CSV (csv_format.h) under a header row naming the catalogue's
// fields, in any order and any case (a field with no column is left blank), each row
// checked as the record form checks what is typed into it; then appended to the
// catalogue all together, or not at all when any row is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace reelix {

struct Runtime;

struct ImportRows {
  // The entries in the record layout of MOVIE.DAT (the deletion flag, then the fifteen
  // fields at their widths), back to back in blocks of a few thousand, so that a large
  // file is never copied to grow.
  std::vector<std::string> blocks;
  std::uint32_t count = 0;
  // What is wrong, "line 5, YEAR: "19x9" is not a number", the first few of them.
  std::vector<std::string> problems;
  std::size_t problem_count = 0;  // all of them
};

// Reads and checks every row; nothing is written anywhere. The file is cut into pieces
// of whole rows of about `piece_bytes`, read and checked side by side; what comes out
// does not depend on their size.
inline constexpr std::size_t kImportPieceBytes = std::size_t{1} << 20;
ImportRows read_import_rows(std::istream& in, std::size_t piece_bytes = kImportPieceBytes);

// Appends checked rows to the catalogue, which the caller holds the lock of, making
// it first when there is none. Many rows go to the table at once under one count, and
// the four indexes are then built anew; a few into a large catalogue are added as the
// form's entries are, index by index. Either way a kill part-way loses no entry that
// was there before (the next start rebuilds indexes that no longer match).
void append_import_rows(Runtime& rt, const ImportRows& rows);

}  // namespace reelix
