// ScreenPainter: shows the VideoBuffer through a CursesSession. It keeps the image last
// shown and sends only the cells that changed, at most about 30 frames a second unless
// forced, and places the cursor. While the terminal is smaller than 80 x 25 it shows a
// notice instead (one line, wrapped on a narrow terminal); a larger terminal shows the screen at
// its top left.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "platform/terminal/curses_session.h"
#include "platform/video_buffer.h"

namespace reelix {

// The notice shown on a terminal too small for the screen.
std::string too_small_notice(int cols, int rows);

class ScreenPainter {
 public:
  explicit ScreenPainter(bool utf8) : utf8_(utf8) {}

  // Takes `video` as the image to show; skips the drawing (leaving it pending) when
  // `force` is false and the last frame went out less than a frame ago. A skipped
  // frame goes out with the next present or when the program next waits for input.
  // `video` must outlive the painter: a pending frame reads it when it is drawn.
  void present(CursesSession& session, const VideoBuffer& video, bool force);
  // Draws what a skipped present left, if anything.
  void flush(CursesSession& session);
  // Nothing on the terminal can be trusted (a new session, a resize): the next frame
  // draws every cell.
  void invalidate();

 private:
  void draw(CursesSession& session);
  bool draw_notice(int rows, int cols);
  void draw_cell(const CursesSession& session, int row, int col, const Cell& cell) const;
  void place_cursor();

  bool utf8_;
  const VideoBuffer* source_ = nullptr;  // the image to show, read when a frame is drawn
  Cursor wanted_cursor_{};
  CellImage shown_{};
  bool shown_valid_ = false;
  bool pending_ = false;
  std::string notice_shown_;
  int cursor_mode_ = -1;  // as last given to curs_set; -1 unknown
  std::chrono::steady_clock::time_point last_frame_{};
};

}  // namespace reelix
