// InputDecoder: the bytes a terminal sends as the program's key codes and mouse reports.
// Escape sequences are gathered whole; one without a code is dropped, never typed or
// taken as Esc. A lone Esc is told from a sequence by time (incomplete(), expire()).
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string_view>

#include "codec/utf8.h"
#include "platform/terminal/escape_keys.h"

namespace reelix {

// A mouse report in terminal cells (from 0), as xterm's SGR (1006) and X10 encodings
// give it.
struct MouseReport {
  enum class Action { press, release, motion };
  Action action = Action::motion;
  int button = 0;  // 1 left, 2 middle, 3 right; 0 for motion, and for an X10 release,
                   // which does not say which button came up
  int row = 0;
  int col = 0;
  bool operator==(const MouseReport&) const = default;
};

struct TerminalInput {
  enum class Kind { key, mouse };
  Kind kind = Kind::key;
  int key = 0;
  MouseReport mouse{};
  bool operator==(const TerminalInput&) const = default;
};

class InputDecoder {
 public:
  // `utf8`: the locale's character set is UTF-8; otherwise bytes from 0x80 up are
  // characters of the locale's single-byte set.
  explicit InputDecoder(bool utf8) : utf8_(utf8) {}

  void feed(std::string_view bytes);
  // What the bytes fed so far decoded to, oldest first.
  std::optional<TerminalInput> next();

  // An Esc or an escape sequence (or a character's first bytes) has begun and not
  // ended. When no further byte comes within the escape delay, call expire().
  bool incomplete() const { return state_ != State::ground; }
  // A lone Esc becomes the Esc key; a sequence cut off is dropped.
  void expire();

 private:
  enum class State { ground, escape, csi, ss3, x10_mouse, utf8 };
  void byte(unsigned char b);
  void ground(unsigned char b);
  void sequence_byte(unsigned char b);
  void finish_sequence();
  void x10_byte(unsigned char b);
  void utf8_byte(unsigned char b);
  void start_sequence(char intro);
  void character(char32_t ch);
  void key(int code);
  void mouse(const MouseReport& m);

  bool utf8_;
  State state_ = State::ground;
  EscapeSequence seq_{};
  bool first_byte_ = true;  // the next byte of a CSI is its first
  bool in_subparam_ = false;
  int x10_bytes_ = 0;
  std::array<unsigned char, 3> x10_{};
  Utf8Decoder utf8_decoder_;
  std::deque<TerminalInput> out_;
};

}  // namespace reelix
