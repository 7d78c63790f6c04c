// CsvPieces: a CSV read from a stream as pieces of whole rows, so that the pieces can be
// read side by side. A piece ends at a line feed outside quotes (an even count of quotes
// since it began); in a file whose rows are well formed up to a piece, the piece starts
// where a row does, and the first fault in a file lies in the piece it starts in.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace reelix {

class CsvPieces {
 public:
  explicit CsvPieces(std::istream& in) : in_(in) {}

  struct Piece {
    std::string text;
    std::size_t line = 1;  // the line of the file it starts on
  };
  // The next piece into `piece`, at least `bytes` long unless the file ends first: its
  // first line ending outside quotes from there on ends it (the whole rest of the file
  // when there is none). A UTF-8 byte-order mark at the start of the file is dropped.
  // False when nothing is left.
  bool next(Piece& piece, std::size_t bytes);
  // The line after the last piece.
  std::size_t line() const { return line_; }
  // True when the stream failed other than by ending.
  bool bad() const { return in_.bad(); }
  // What ended the reading early ("line 3: longer than any row could hold"), or "": a
  // line of more than kLongestLine bytes is read no further, so an endless one (a
  // device of zeros) never grows the memory.
  static constexpr std::size_t kLongestLine = std::size_t{1} << 16;
  const std::string& problem() const { return problem_; }

 private:
  // Up to `bytes` more of the stream after what `held_` holds; false when none came.
  bool read_more(std::size_t bytes);
  // Where the piece that begins `held_` ends, reading on as far as it takes.
  std::size_t row_end(std::size_t bytes);

  std::istream& in_;
  std::string held_;  // read and not given out yet
  std::size_t line_ = 1;
  bool started_ = false;
  std::string problem_;
};

}  // namespace reelix
