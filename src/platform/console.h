// Console: the input side of the platform. Keys arrive as the program's key codes
// (13 Enter, 27 Esc, 28 F1, -1..-9 F2..F10, 271 Shift+Tab ...; see key_codes.h), the
// mouse as text rows and columns with the current button states.
#pragma once

#include <optional>

namespace reelix {

struct MouseState {
  int row = 12;
  int col = 40;
  bool left = false;
  bool right = false;
  bool operator==(const MouseState&) const = default;
};

struct InputEvent {
  // terminate: a signal whose default action ends the process arrived (SIGHUP,
  // SIGTERM, SIGINT, SIGQUIT ...), or the terminal went away; the program ends cleanly
  // at once, with the exit status 128 + the signal's number, as the shell reports it.
  // paste: one character of text the user pasted (bracketed paste), the code page's
  // byte in `key`; never a control: line breaks and tabs come as blanks.
  enum class Kind { key, mouse, resize, terminate, paste };
  Kind kind = Kind::key;
  int key = 0;  // kind key: the key code; paste: the character; terminate: the signal's number
  MouseState mouse{};  // kind mouse: the pointer's cell and buttons after the event
};

class Console {
 public:
  virtual ~Console() = default;
  // True when the terminal reports a mouse ("a mouse driver is installed").
  virtual bool has_mouse() const = 0;
  // The next input event, waiting up to timeout_ms for one (0: do not wait, -1: wait
  // for ever). Never spins: the real backend blocks in poll().
  virtual std::optional<InputEvent> next_event(int timeout_ms) = 0;
};

}  // namespace reelix
