#include "platform/terminal/screen_painter.h"

#include <vector>

#include "codec/cp437.h"
#include "platform/display.h"
#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

constexpr std::chrono::milliseconds kFrame{kFrameMs};
// Unchanged cells between two changed ones on a row are sent again when there are at
// most this many: cheaper than moving the cursor over them.
constexpr int kRewriteGap = 3;
// A run of at least this many blanks in one colour is erased rather than written.
constexpr int kEraseRun = 8;
// Modes an erase does not give the cells it blanks.
constexpr std::uint8_t kBlinkOrReverse = 2 | 4;

bool blank(const Cell& c) {
  return c.ch == ' ' || c.ch == 0;
}

// The notice broken between words into lines of at most `width` characters (a word
// longer than that is cut).
std::vector<std::string> wrap_words(const std::string& text, int width) {
  std::vector<std::string> lines;
  auto w = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (line.size() > w) {
      lines.push_back(line.substr(0, w));
      line.erase(0, w);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string too_small_notice(int cols, int rows) {
  return "Reelix needs a terminal of at least " + std::to_string(kCols) + " x " +
         std::to_string(kRows) + "; this one is " + std::to_string(cols) + " x " +
         std::to_string(rows);
}

ScreenOffset screen_offset(int rows, int cols) {
  ScreenOffset at;
  if (rows > kRows) at.top = (rows - kRows) / 2;
  if (cols > kCols) at.left = (cols - kCols) / 2;
  return at;
}

void ScreenPainter::present(CursesSession& session, const VideoBuffer& video, bool force) {
  // A skipped frame copies nothing: long work may present on every step.
  source_ = &video;
  pending_ = true;
  if (!force && std::chrono::steady_clock::now() - last_frame_ < kFrame) return;
  draw(session);
}

void ScreenPainter::flush(CursesSession& session) {
  if (pending_) draw(session);
}

void ScreenPainter::invalidate() {
  shown_valid_ = false;
  notice_shown_.clear();
  cursor_mode_ = -1;
  attr_ = -1;
  row_ = col_ = -1;
  pending_ = source_ != nullptr;
}

void ScreenPainter::draw(CursesSession& session) {
  pending_ = false;
  last_frame_ = std::chrono::steady_clock::now();
  frame_.clear();
  const TerminalCodes& codes = session.codes();
  const int rows = session.rows();
  const int cols = session.cols();
  if (rows < kRows || cols < kCols) {
    compose_notice(codes, rows, cols);
  } else {
    if (!notice_shown_.empty()) {
      // Coming back from the notice: clear it away and draw everything.
      notice_shown_.clear();
      shown_valid_ = false;
    }
    if (source_ != nullptr) compose_screen(codes, rows, cols);
  }
  // The whole frame in one write: a terminal across a network gets it in one piece.
  if (!frame_.empty()) session.send(frame_);
}

void ScreenPainter::compose_notice(const TerminalCodes& codes, int rows, int cols) {
  std::string notice = too_small_notice(cols, rows);
  if (notice != notice_shown_) {
    frame_ += codes.reset;
    frame_ += codes.clear;
    std::vector<std::string> lines = wrap_words(notice, cols);
    for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row) {
      frame_ += codes.cursor_to(row, 0);
      frame_ += lines[static_cast<std::size_t>(row)];
    }
    notice_shown_ = notice;
    shown_valid_ = false;
    attr_ = -1;
    row_ = col_ = -1;
  }
  set_cursor_mode(codes, 0);
}

void ScreenPainter::compose_screen(const TerminalCodes& codes, int rows, int cols) {
  const ScreenOffset at = screen_offset(rows, cols);
  const Cursor& cursor = source_->cursor();
  const bool cursor_shown = cursor.visible && VideoBuffer::on_screen(cursor.row, cursor.col);
  // A cursor that goes away goes first, so that it is not seen moving over the cells.
  if (!cursor_shown) set_cursor_mode(codes, 0);
  if (!shown_valid_) {
    // The margins of a larger terminal stay in its own colours.
    frame_ += codes.reset;
    frame_ += codes.region(rows);
    frame_ += codes.clear;
    attr_ = -1;
    row_ = col_ = codes.clear.empty() ? -1 : 0;
  }
  const CellImage& wanted = source_->cells();
  for (int row = 0; row < kRows; ++row) {
    const int trow = at.top + row;
    for (int col = 0; col < kCols; ++col) {
      auto i = static_cast<std::size_t>(row * kCols + col);
      if (shown_valid_ && shown_[i] == wanted[i]) continue;
      const int tcol = at.left + col;
      // The terminal's last cell, where a terminal that wraps at once would scroll.
      if (codes.last_cell_scrolls && trow == rows - 1 && tcol == cols - 1) continue;
      if (row_ == trow && col_ >= at.left && col_ < tcol && tcol - col_ <= kRewriteGap) {
        for (int gap = col_; gap < tcol; ++gap)
          put(codes, trow, gap, wanted[i - static_cast<std::size_t>(tcol - gap)], cols);
      }
      const int run = blank_run(codes, wanted, row, col);
      if (run >= kEraseRun) {
        erase(codes, trow, tcol, wanted[i], run);
        col += run - 1;
        continue;
      }
      put(codes, trow, tcol, wanted[i], cols);
    }
  }
  shown_ = wanted;
  shown_valid_ = true;
  if (cursor_shown) place_cursor(codes, at);
}

void ScreenPainter::go_to(const TerminalCodes& codes, int row, int col, std::uint8_t attr) {
  if (row_ != row || col_ != col) frame_ += codes.cursor_to(row, col);
  if (attr != attr_) {
    frame_ += codes.change(attr_, attr);
    attr_ = attr;
  }
}

void ScreenPainter::put(const TerminalCodes& codes, int row, int col, const Cell& cell, int cols) {
  go_to(codes, row, col, cell.attr);
  if (utf8_)
    append_utf8(frame_, cp437_to_unicode(cell.ch));
  else
    frame_.push_back(cp437_to_ascii(cell.ch));
  row_ = row;
  col_ = col + 1;
  // After the last column the cursor waits to wrap: where it is depends on the terminal.
  if (col_ >= cols) row_ = col_ = -1;
}

int ScreenPainter::blank_run(const TerminalCodes& codes, const CellImage& wanted, int row,
                             int col) {
  const Cell& first = wanted[static_cast<std::size_t>(row * kCols + col)];
  if (codes.erase_format.empty() || !blank(first) ||
      (codes.modes[first.attr] & kBlinkOrReverse) != 0)
    return 0;
  int n = 1;
  while (col + n < kCols) {
    const Cell& c = wanted[static_cast<std::size_t>(row * kCols + col + n)];
    if (!blank(c) || c.attr != first.attr) break;
    ++n;
  }
  return n;
}

void ScreenPainter::erase(const TerminalCodes& codes, int row, int col, const Cell& cell, int n) {
  go_to(codes, row, col, cell.attr);
  frame_ += codes.erase(n);
  row_ = row;
  col_ = col;  // an erase leaves the cursor where it was
}

void ScreenPainter::place_cursor(const TerminalCodes& codes, ScreenOffset at) {
  const Cursor& cursor = source_->cursor();
  const int row = at.top + cursor.row;
  const int col = at.left + cursor.col;
  if (row_ != row || col_ != col) frame_ += codes.cursor_to(row, col);
  row_ = row;
  col_ = col;
  set_cursor_mode(codes, 1);
}

void ScreenPainter::set_cursor_mode(const TerminalCodes& codes, int mode) {
  if (mode == cursor_mode_) return;
  frame_ += mode == 1 ? codes.show : codes.hide;
  cursor_mode_ = mode;
}

}  // namespace reelix
