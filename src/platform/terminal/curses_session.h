// CursesSession: the RAII guard that owns the terminal in full-screen mode. ncursesw sets
// it up (alternate screen, raw, keypad transmit, mouse with motion) and names its control
// strings; ending it, on any way out, gives the terminal back cleared, cursor shown.
#pragma once

#include <curses.h>

#include <string_view>

#include "platform/terminal/cell_colours.h"
#include "platform/terminal/terminal_codes.h"

namespace reelix {

class CursesSession {
 public:
  // Throws PlatformError with a one-line reason when standard input and output are not
  // a terminal or TERM names no usable terminal type.
  CursesSession();
  ~CursesSession();
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  // Clears the screen, turns the mouse off, shows the cursor and leaves the alternate
  // screen (a terminal without one is left cleared, the cursor at the top); the
  // destructor does the same on any way out.
  void end() noexcept;
  bool active() const { return screen_ != nullptr; }

  ColourDepth depth() const { return depth_; }
  bool has_mouse() const { return mouse_; }
  const TerminalCodes& codes() const { return codes_; }
  int input_fd() const;
  // Writes `bytes` to the terminal whole (one write unless the terminal takes less);
  // false when they could not all be written (the terminal may be gone).
  static bool send(std::string_view bytes) noexcept;

  int rows() const { return getmaxy(stdscr); }
  int cols() const { return getmaxx(stdscr); }
  // Tells ncurses the terminal's new size; the whole screen must be drawn again.
  void resize(int rows, int cols);

 private:
  void set_up();
  void set_up_colours();
  void set_up_mouse();
  // A terminfo string, with its padding; nothing for a null or absent one.
  static void send_cap(const char* cap);

  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::none;
  bool mouse_ = false;
  bool alternate_screen_ = false;  // the terminal has one (smcup)
  TerminalCodes codes_;
};

}  // namespace reelix
