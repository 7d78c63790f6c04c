#include "exchange/csv_pieces.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace reelix {

namespace {

constexpr std::size_t kReadBytes = 1 << 16;

bool odd_quotes(std::string_view text) {
  return std::count(text.begin(), text.end(), '"') % 2 != 0;
}

// As the rows count lines: CR LF, LF and a lone CR each end one.
std::size_t line_ends(std::string_view text) {
  auto n = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1))
    if (at + 1 == text.size() || text[at + 1] != '\n') ++n;
  return n;
}

}  // namespace

bool CsvPieces::read_more(std::size_t bytes) {
  if (!in_) return false;
  const std::size_t had = held_.size();
  held_.resize(had + bytes);
  in_.read(held_.data() + had, static_cast<std::streamsize>(bytes));
  held_.resize(had + static_cast<std::size_t>(in_.gcount()));
  return held_.size() > had;
}

std::size_t CsvPieces::row_end(std::size_t bytes) {
  // The line feed that ends the piece is at `bytes - 1` or after, outside quotes.
  std::size_t from = std::min(bytes - 1, held_.size());
  bool odd = odd_quotes(std::string_view(held_).substr(0, from));
  for (;;) {
    const std::size_t feed = held_.find('\n', from);
    if (feed == std::string::npos) {
      // A row is far shorter than this in any spelling of its values; what runs on
      // without a line break is no CSV, and is not held.
      const std::size_t last_break = held_.find_last_of("\r\n");
      const std::size_t line_start = last_break == std::string::npos ? 0 : last_break + 1;
      if (held_.size() - line_start > kLongestLine) {
        problem_ =
            "line " +
            std::to_string(line_ + line_ends(std::string_view(held_).substr(0, line_start))) +
            ": longer than any row could hold";
        return std::string::npos;
      }
      odd = odd != odd_quotes(std::string_view(held_).substr(from));
      from = held_.size();
      if (!read_more(kReadBytes)) return held_.size();
      continue;
    }
    odd = odd != odd_quotes(std::string_view(held_).substr(from, feed - from));
    from = feed + 1;
    if (!odd) return from;
  }
}

bool CsvPieces::next(Piece& piece, std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  while (held_.size() < bytes && read_more(std::max(bytes - held_.size(), kReadBytes))) {
  }
  if (!started_) {
    started_ = true;
    if (std::string_view(held_).starts_with("\xEF\xBB\xBF")) held_.erase(0, 3);
  }
  if (held_.empty() || !problem_.empty()) return false;
  const std::size_t cut = row_end(bytes);
  if (cut == std::string::npos) {
    held_.clear();
    return false;
  }
  piece.text.assign(held_, 0, cut);
  held_.erase(0, cut);
  piece.line = line_;
  line_ += line_ends(piece.text);
  return true;
}

}  // namespace reelix
