// ScreenPainter: shows the VideoBuffer through a CursesSession: only the cells that
// changed, at most ~30 frames a second unless forced, each frame in one write; in the
// middle of a larger terminal, and a notice instead on one smaller than 80 x 25.
#pragma once

#include <chrono>
#include <string>

#include "platform/terminal/curses_session.h"
#include "platform/video_buffer.h"

namespace reelix {

// The notice shown on a terminal too small for the screen.
std::string too_small_notice(int cols, int rows);

// Where the screen's top left cell is on a terminal of `rows` x `cols`: the screen
// centred (in 100 x 31, 3 rows and 10 columns in), or at the top left of a terminal
// too small for it.
struct ScreenOffset {
  int top = 0;
  int left = 0;
  bool operator==(const ScreenOffset&) const = default;
};
ScreenOffset screen_offset(int rows, int cols);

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
  // clears it and draws every cell.
  void invalidate();

 private:
  void draw(CursesSession& session);
  void compose_notice(const TerminalCodes& codes, int rows, int cols);
  void compose_screen(const TerminalCodes& codes, int rows, int cols);
  // The cursor to the terminal's `row`, `col` and the look to `attr`, where they are
  // not so already.
  void go_to(const TerminalCodes& codes, int row, int col, std::uint8_t attr);
  // One cell at the terminal's `row`, `col`.
  void put(const TerminalCodes& codes, int row, int col, const Cell& cell, int cols);
  // How many blanks in one colour, one that an erase gives, start at the screen's
  // `row`, `col`; 0 when the terminal cannot erase so.
  static int blank_run(const TerminalCodes& codes, const CellImage& wanted, int row, int col);
  // `n` blanks in `cell`'s colours from the terminal's `row`, `col`.
  void erase(const TerminalCodes& codes, int row, int col, const Cell& cell, int n);
  void place_cursor(const TerminalCodes& codes, ScreenOffset at);
  void set_cursor_mode(const TerminalCodes& codes, int mode);

  bool utf8_;
  const VideoBuffer* source_ = nullptr;  // the image to show, read when a frame is drawn
  CellImage shown_{};
  bool shown_valid_ = false;
  bool pending_ = false;
  std::string notice_shown_;
  std::string frame_;     // the bytes of the frame being drawn
  int cursor_mode_ = -1;  // 0 hidden, 1 shown, -1 unknown
  int attr_ = -1;         // the attribute the terminal draws with; -1 unknown
  int row_ = -1;          // where the terminal's cursor is; -1 unknown
  int col_ = -1;
  std::chrono::steady_clock::time_point last_frame_{};
};

}  // namespace reelix
