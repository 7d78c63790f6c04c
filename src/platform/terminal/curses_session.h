// CursesSession: the RAII guard that owns the terminal in full-screen mode: ncursesw
// on the alternate screen, raw (Ctrl+C is a key), keypad and short ESCDELAY, mouse
// reporting with motion, the PC colour pairs. Ending it, by end() or the destructor on
// any way out, clears the screen, turns the mouse off, shows the cursor and leaves the
// alternate screen; a terminal without one is left cleared with the cursor at the top.
#pragma once

#include <curses.h>

#include <string_view>

#include "platform/terminal/cell_colours.h"
#include "platform/terminal/key_decoder.h"

namespace reelix {

class CursesSession {
 public:
  // Throws PlatformError with a one-line reason when standard input and output are not
  // a terminal or TERM names no usable terminal type.
  CursesSession();
  ~CursesSession();
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  void end() noexcept;
  bool active() const { return screen_ != nullptr; }

  ColourDepth depth() const { return depth_; }
  bool has_mouse() const { return mouse_; }
  const KeyDecoder& keys() const { return keys_; }
  int input_fd() const;

  int rows() const { return getmaxy(stdscr); }
  int cols() const { return getmaxx(stdscr); }
  // Tells ncurses the terminal's new size; the whole screen must be drawn again.
  void resize(int rows, int cols);

 private:
  void set_up();
  void set_up_colours();
  void set_up_mouse();
  void look_up_extended_keys();
  // False when the bytes could not all be written (the terminal may be gone).
  static bool send_raw(std::string_view bytes) noexcept;
  // A terminfo string, with its padding; nothing for a null or absent one.
  static void send_cap(const char* cap);

  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::none;
  bool mouse_ = false;
  bool alternate_screen_ = false;  // the terminal has one (smcup)
  KeyDecoder keys_;
};

}  // namespace reelix
