// InputDecoder: the bytes a terminal sends as the program's key codes, mouse reports and
// pasted characters. Escape sequences and control strings (OSC, DCS, APC, PM, SOS) are
// gathered whole; one without a code is dropped, never typed or taken as Esc. Time tells
// a lone Esc from a sequence, and gives up a sequence or string that never ends
// (deadline(), expire()).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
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
  // paste: one character of bracketed-paste text, as the code page's byte in `key`
  // (line breaks and tabs come as blanks; no control ever comes so).
  enum class Kind { key, mouse, paste };
  Kind kind = Kind::key;
  int key = 0;
  MouseReport mouse{};
  bool operator==(const TerminalInput&) const = default;
};

class InputDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;
  // A lone Esc is the Esc key once this has passed without a further byte.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  // A sequence or control string begun (and a paste) waits this long after its last
  // byte for the rest: a link that splits "ESC [" from "C" must not type the "C".
  static constexpr std::chrono::milliseconds kSequenceWait{500};
  // A control string longer than this is no answer or paste a terminal sends: it is
  // dropped there, and what follows is read afresh.
  static constexpr std::size_t kMaxStringBytes = 4096;

  // `utf8`: the locale's character set is UTF-8; otherwise bytes from 0x80 up are
  // characters of the locale's single-byte set.
  explicit InputDecoder(bool utf8) : utf8_(utf8) {}

  // Bytes read at `now`.
  void feed(std::string_view bytes, Time now);
  // What the bytes fed so far decoded to, oldest first.
  std::optional<TerminalInput> next();

  // When what has begun and not ended (an Esc, a sequence, a string, a character's
  // first bytes, a paste) is to be given up if no byte comes before; nothing when the
  // decoder waits for nothing.
  std::optional<Time> deadline() const;
  bool incomplete() const { return state_ != State::ground; }
  // At or past the deadline (and with no byte come meanwhile): a lone Esc becomes
  // the Esc key; a sequence or string cut off is dropped; a paste never ended ends.
  // Before it, nothing happens.
  void expire(Time now);

 private:
  enum class State { ground, escape, csi, ss3, x10_mouse, utf8, string, string_escape };
  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape_byte(unsigned char b);
  void sequence_byte(unsigned char b);
  void finish_sequence();
  void string_byte(unsigned char b);
  void x10_byte(unsigned char b);
  void utf8_byte(unsigned char b);
  void start_sequence(char intro);
  void control(unsigned char b);
  void character(char32_t ch);
  void pasted_character(char32_t ch);
  void key(int code);
  void pasted(int code);
  void mouse(const MouseReport& m);

  bool utf8_;
  State state_ = State::ground;
  Time last_byte_{};
  EscapeSequence seq_{};
  bool first_byte_ = true;  // the next byte of a CSI is its first
  bool in_subparam_ = false;
  std::size_t string_bytes_ = 0;
  int x10_bytes_ = 0;
  std::array<unsigned char, 3> x10_{};
  Utf8Decoder utf8_decoder_;
  bool pasting_ = false;
  bool after_cr_ = false;  // the last pasted byte was a CR: an LF after it is the same break
  std::deque<TerminalInput> out_;
};

}  // namespace reelix
