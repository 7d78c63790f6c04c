#include "platform/terminal/screen_painter.h"

#include <vector>

#include "platform/display.h"
#include "platform/terminal/cp437.h"

namespace reelix {

namespace {

constexpr std::chrono::milliseconds kFrame{kFrameMs};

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
  pending_ = source_ != nullptr;
}

void ScreenPainter::draw(CursesSession& session) {
  pending_ = false;
  last_frame_ = std::chrono::steady_clock::now();
  int rows = session.rows();
  int cols = session.cols();
  if (draw_notice(rows, cols)) return;
  if (source_ == nullptr) return;
  const CellImage& wanted = source_->cells();
  wanted_cursor_ = source_->cursor();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      auto i = static_cast<std::size_t>(row * kCols + col);
      if (shown_valid_ && shown_[i] == wanted[i]) continue;
      draw_cell(session, row, col, wanted[i]);
    }
  }
  shown_ = wanted;
  shown_valid_ = true;
  place_cursor();
  wnoutrefresh(stdscr);
  doupdate();
}

bool ScreenPainter::draw_notice(int rows, int cols) {
  if (rows >= kRows && cols >= kCols) {
    if (!notice_shown_.empty()) {
      // Coming back from the notice: clear it away and draw everything.
      erase();
      notice_shown_.clear();
      shown_valid_ = false;
    }
    return false;
  }
  std::string notice = too_small_notice(cols, rows);
  if (notice != notice_shown_) {
    erase();
    std::vector<std::string> lines = wrap_words(notice, cols);
    for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row)
      mvaddnstr(row, 0, lines[static_cast<std::size_t>(row)].c_str(), cols);
    notice_shown_ = notice;
    shown_valid_ = false;
  }
  if (cursor_mode_ != 0) {
    curs_set(0);
    cursor_mode_ = 0;
  }
  refresh();
  return true;
}

void ScreenPainter::draw_cell(const CursesSession& session, int row, int col,
                              const Cell& cell) const {
  CellColours c = cell_colours(cell.attr, session.depth());
  attr_t attrs = A_NORMAL;
  if (c.bold) attrs |= A_BOLD;
  if (c.blink) attrs |= A_BLINK;
  if (c.reverse) attrs |= A_REVERSE;
  int pair = colour_pair(c, session.depth());
  std::array<wchar_t, 2> text = {
      utf8_ ? static_cast<wchar_t>(cp437_to_unicode(cell.ch))
            : static_cast<wchar_t>(static_cast<unsigned char>(cp437_to_ascii(cell.ch))),
      L'\0'};
  cchar_t cc{};
  setcchar(&cc, text.data(), attrs, static_cast<NCURSES_PAIRS_T>(pair), nullptr);
  // The bottom-right cell reports an error (the cursor cannot move past it) but is
  // drawn all the same.
  mvwadd_wch(stdscr, row, col, &cc);
}

void ScreenPainter::place_cursor() {
  bool show =
      wanted_cursor_.visible && VideoBuffer::on_screen(wanted_cursor_.row, wanted_cursor_.col);
  int mode = show ? 1 : 0;
  if (mode != cursor_mode_) {
    curs_set(mode);
    cursor_mode_ = mode;
  }
  if (show) wmove(stdscr, wanted_cursor_.row, wanted_cursor_.col);
}

}  // namespace reelix
