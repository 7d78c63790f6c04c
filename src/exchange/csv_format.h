// The CSV the catalogue is exported to and imported from (RFC 4180): values separated
// by commas, each row ended by CR LF, a value in double quotes when it holds a comma, a
// quote or a line break or begins or ends with a blank, a quote inside one doubled. The
// text is UTF-8; the catalogue's is code page 437, and both conversions are here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelix {

// One row as written, CR LF included, after what `out` holds.
void append_csv_row(std::string& out, std::span<const std::string> values);

// A value a spreadsheet would take for a formula: one that begins with "=", "+", "-" or
// "@" after any leading "'". An export puts one "'" before it, and an import takes one
// off again, so a value comes back as it went and none runs in a spreadsheet.
bool looks_like_formula(std::string_view value);
void guard_formula(std::string& value);
std::string_view unguard_formula(std::string_view value);

// Code page 437 text as UTF-8, every byte as its glyph.
void append_utf8_of_cp437(std::string& out, std::string_view cp437);

// UTF-8 text in code page 437, after what `out` holds. Nothing is written from the
// first character that will not go, which the result names.
struct Cp437Fault {
  enum class Kind : std::uint8_t {
    none,
    not_utf8,  // bytes that are no UTF-8 character
    control,   // a line break, a tab or another control character
    lacking,   // a character code page 437 has no byte for
  };
  Kind kind = Kind::none;
  char32_t character = 0;  // the one that would not go (control, lacking)
};
Cp437Fault append_cp437_of_utf8(std::string& out, std::string_view utf8);

// C0 and C1 control characters and DEL.
bool is_control(char32_t cp);

// The rows of a CSV read from a stream, a buffer at a time: a whole file without a
// byte-order mark, or a piece of one (csv_pieces.h) that starts on line `first_line`.
// Lines that hold nothing are passed over; CR LF, LF and a lone CR all end a line.
struct CsvStart {
  std::size_t first_line = 1;
  char separator = ',';  // a comma, a semicolon or a tab
};

class CsvReader {
 public:
  explicit CsvReader(std::istream& in, CsvStart start = {});

  struct Row {
    std::size_t line = 0;  // the line of the file it starts on, 1 for the first
    std::vector<std::string> values;
    // Per value: nothing but printable ASCII, text that reads the same in code page 437.
    std::vector<bool> plain;
  };
  // The next row into `row` (its vectors are reused); false at the end of the input
  // and at a break of the format, which `problem` then names.
  bool next(Row& row);
  // "line 7: a quote inside a value that does not begin with one"; "" when none.
  const std::string& problem() const { return problem_; }

  // What a byte is to a scan: one to take (plain or not), one to stop at.
  enum class Byte : std::uint8_t { plain = 0, other = 1, stop = 2 };
  using ByteClass = std::array<Byte, 256>;

 private:
  int peek();
  int get();
  bool fill();
  bool fail(std::size_t line, const std::string& what);
  // Past CR LF, LF or CR when one is next, counting the line.
  bool line_end();
  // Takes bytes into `value` up to the first that stops the scan; false when the input
  // ended first. `plain` turns false at a byte that is not printable ASCII.
  bool take_run(std::string& value, const ByteClass& bytes, bool& plain);
  bool quoted(std::string& value, std::size_t opened_on, bool& plain);
  bool unquoted(std::string& value, bool& plain);

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t line_;
  char separator_;
  ByteClass unquoted_;  // the bytes that end an unquoted value
  std::string problem_;
};

}  // namespace reelix
