// Terminal: the one real terminal behind the Display and the Console: console text,
// the full screen through a CursesSession and its painter, and next_event(), which waits
// in poll() for input bytes (decoded into keys and mouse reports), resizes and signals.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/signal_watch.h"
#include "platform/terminal/curses_session.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/mouse_tracker.h"
#include "platform/terminal/screen_painter.h"
#include "platform/video_buffer.h"

namespace reelix {

class Terminal {
 public:
  // Reads the locale's character set: set LC_CTYPE from the environment first.
  Terminal();

  void start_full_screen();
  void end_full_screen(const VideoBuffer* keep);
  bool full_screen() const { return session_.has_value(); }
  void present(const VideoBuffer& video, bool force);
  void write_console(std::string_view cp437);
  void bell();
  bool colour() const;

  bool has_mouse() const { return session_ && session_->has_mouse(); }
  std::optional<InputEvent> next_event(int timeout_ms);

 private:
  // A terminal smaller than the screen is asked to grow to it, and given a moment to.
  void ask_to_grow();
  // What the decoder has ready, as an event.
  std::optional<InputEvent> decoded();
  // Reads what the terminal has sent (the input is readable) into the decoder.
  void read_input();
  // Takes the terminal's size from the kernel; true when it changed since last seen.
  bool take_new_size();
  static void write_out(const std::string& bytes);

  bool utf8_;
  SignalWatch signals_;
  std::optional<CursesSession> session_;
  ScreenPainter painter_;
  InputDecoder decoder_;
  MouseTracker mouse_;
  ColourDepth depth_seen_ = ColourDepth::none;
  bool started_once_ = false;
  bool gone_ = false;  // the terminal hung up: its input has ended
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace reelix
