// Display: where the VideoBuffer is shown, and the plain console output written on the
// normal screen before the full-screen interface starts and after it ends.
#pragma once

#include <string_view>

namespace reelix {

class VideoBuffer;

// The least time between two unforced presents: about 30 frames a second.
inline constexpr int kFrameMs = 33;

class Display {
 public:
  virtual ~Display() = default;

  // Enters the full-screen interface (the terminal's alternate screen). Throws
  // PlatformError with a one-line reason when there is no usable terminal.
  virtual void start_full_screen() = 0;
  // Leaves it. With `keep` the final screen is repainted onto the normal screen (the
  // error box stays readable with the shell prompt below it); without, the normal
  // screen comes back as it was.
  virtual void end_full_screen(const VideoBuffer* keep) = 0;
  virtual bool full_screen() const = 0;

  // Brings the visible screen up to date; only changed cells are sent. `force` false
  // lets the backend skip the update when the last one was less than a frame
  // (kFrameMs) ago; a skipped frame goes out with the next present or
  // when the program next waits for input. An unforced present that has nothing due
  // costs next to nothing, so long work may call it on every step.
  virtual void present(const VideoBuffer& video, bool force) = 0;

  // Console output: code page 437 text with CR/LF line breaks; byte 7 sounds the bell.
  virtual void write_console(std::string_view text) = 0;
  virtual void bell() = 0;

  // A colour display (the colour test of start-up).
  virtual bool colour() const = 0;
};

}  // namespace reelix
