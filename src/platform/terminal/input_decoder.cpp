#include "platform/terminal/input_decoder.h"

#include <cwchar>

#include "platform/key_codes.h"
#include "platform/typed_key.h"

namespace reelix {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kDel = 0x7F;  // what most terminals send for Backspace
// A parameter never needs more digits; a longer one is kept at this value.
constexpr int kParamLimit = 100000;
// Bracketed paste's marks around pasted text: ESC [ 200 ~ and ESC [ 201 ~.
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;

// The button field of a mouse report: the low two bits name the button (3: released,
// in X10), 32 marks motion, 64 the wheel; Shift, Meta and Ctrl (4, 8, 16) do not matter.
struct ButtonField {
  int button;  // 1 left, 2 middle, 3 right, 0 none
  bool motion;
  bool wheel;
  bool x10_release;
};

ButtonField button_field(int b) {
  constexpr int kMotion = 32, kWheel = 64, kLowBits = 3;
  ButtonField f{};
  f.motion = (b & kMotion) != 0;
  f.wheel = (b & kWheel) != 0;
  f.x10_release = (b & kLowBits) == kLowBits;
  f.button = f.x10_release ? 0 : (b & kLowBits) + 1;
  return f;
}

// Wheel turns move nothing and press nothing: the pointer is where it was reported.
MouseReport report(const ButtonField& f, bool released, int row, int col) {
  MouseReport m;
  m.row = row;
  m.col = col;
  if (f.motion || f.wheel) return m;
  m.action = released || f.x10_release ? MouseReport::Action::release : MouseReport::Action::press;
  m.button = f.button;
  return m;
}

}  // namespace

void InputDecoder::feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  last_byte_ = now;
  for (char c : bytes) byte(static_cast<unsigned char>(c));
}

std::optional<TerminalInput> InputDecoder::next() {
  if (out_.empty()) return std::nullopt;
  TerminalInput in = out_.front();
  out_.pop_front();
  return in;
}

std::optional<InputDecoder::Time> InputDecoder::deadline() const {
  // Inside a paste an Esc is never a key: it can only begin the paste's end mark.
  if (state_ == State::escape && !pasting_) return last_byte_ + kEscapeWait;
  if (state_ != State::ground || pasting_) return last_byte_ + kSequenceWait;
  return std::nullopt;
}

void InputDecoder::expire(Time now) {
  const std::optional<Time> due = deadline();
  if (!due || now < *due) return;
  if (state_ == State::escape) key(key::esc);
  state_ = State::ground;
  utf8_decoder_.reset();
  // A paste whose end mark never came ends here: typing after it is typing again.
  pasting_ = false;
}

void InputDecoder::byte(unsigned char b) {
  switch (state_) {
    case State::ground:
      ground(b);
      return;
    case State::escape:
      escape_byte(b);
      return;
    case State::csi:
    case State::ss3:
      sequence_byte(b);
      return;
    case State::string:
      string_byte(b);
      return;
    case State::string_escape:
      // ESC \ ends the string; an ESC with anything else drops the string unended,
      // and begins what comes next.
      state_ = State::ground;
      if (b == '\\') return;
      escape_byte(b);
      return;
    case State::x10_mouse:
      x10_byte(b);
      return;
    case State::utf8:
      utf8_byte(b);
      return;
  }
}

void InputDecoder::escape_byte(unsigned char b) {
  if (b == '[' || b == 'O') {
    start_sequence(static_cast<char>(b));
    return;
  }
  // OSC, DCS, APC, PM and SOS: strings up to BEL or ESC \, none of them a key.
  if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
    state_ = State::string;
    string_bytes_ = 0;
    return;
  }
  // Esc and then another key (Alt+key is sent so): both count.
  key(key::esc);
  state_ = State::ground;
  ground(b);
}

void InputDecoder::string_byte(unsigned char b) {
  constexpr unsigned char kBel = 0x07, kCan = 0x18, kSub = 0x1A;
  if (b == kEsc) {
    state_ = State::string_escape;
    return;
  }
  // Ended or cancelled, or too long to be one: dropped either way.
  const bool over = b == kBel || b == kCan || b == kSub || ++string_bytes_ > kMaxStringBytes;
  if (over) state_ = State::ground;
}

void InputDecoder::ground(unsigned char b) {
  if (b == kEsc) {
    state_ = State::escape;
    return;
  }
  if (b < 0x80) {
    character(b);
    return;
  }
  if (!utf8_) {
    const wint_t wc = std::btowc(b);
    if (wc != WEOF) character(static_cast<char32_t>(wc));
    return;
  }
  // A byte that can start no character is dropped.
  if (utf8_decoder_.feed(b) == Utf8Decoder::Step::more) state_ = State::utf8;
}

void InputDecoder::utf8_byte(unsigned char b) {
  switch (utf8_decoder_.feed(b)) {
    case Utf8Decoder::Step::more:
      return;
    case Utf8Decoder::Step::character:
      state_ = State::ground;
      character(utf8_decoder_.character());
      return;
    case Utf8Decoder::Step::invalid:
    case Utf8Decoder::Step::cut:
      // A character cut short is dropped; the byte starts afresh.
      state_ = State::ground;
      ground(b);
      return;
  }
}

void InputDecoder::start_sequence(char intro) {
  seq_ = EscapeSequence{};
  seq_.intro = intro;
  first_byte_ = true;
  in_subparam_ = false;
  state_ = intro == '[' ? State::csi : State::ss3;
}

void InputDecoder::sequence_byte(unsigned char b) {
  const bool first = first_byte_;
  first_byte_ = false;
  if (b == kEsc) {
    state_ = State::escape;  // the sequence so far is dropped; a new one begins
    return;
  }
  if (b < 0x20 || b >= kDel) {
    // No sequence holds a control or a character: what was gathered is dropped and
    // the byte counts on its own.
    state_ = State::ground;
    ground(b);
    return;
  }
  if (first && state_ == State::csi && (b == '[' || (b >= '<' && b <= '?'))) {
    seq_.marker = static_cast<char>(b);
    return;
  }
  if (b >= '0' && b <= '9') {
    if (seq_.count == 0) seq_.count = 1;
    if (in_subparam_ || seq_.not_a_key) return;
    int& p = seq_.params[static_cast<std::size_t>(seq_.count - 1)];
    p = p >= kParamLimit ? kParamLimit : p * 10 + (b - '0');
    return;
  }
  if (b == ';') {
    if (seq_.count == 0) seq_.count = 1;  // an empty first parameter
    if (seq_.count < EscapeSequence::kMaxParams)
      ++seq_.count;
    else
      seq_.not_a_key = true;  // more parameters than any key or report has
    in_subparam_ = false;
    return;
  }
  if (b == ':') {
    in_subparam_ = true;  // kitty's sub-parameters refine a key this program does not need
    return;
  }
  if (b < 0x40 && b != '$') {
    seq_.not_a_key = true;  // bytes 0x20-0x2F, or a marker past the start: no key
    return;
  }
  // A final byte, or rxvt's '$' that ends its Shift forms.
  seq_.final = static_cast<char>(b);
  finish_sequence();
}

void InputDecoder::finish_sequence() {
  state_ = State::ground;
  const EscapeSequence& s = seq_;
  if (s.not_a_key) return;
  if (s.intro == '[' && s.marker == 0 && s.count == 1 && s.final == '~' &&
      (s.params[0] == kPasteStart || s.params[0] == kPasteEnd)) {
    pasting_ = s.params[0] == kPasteStart;
    after_cr_ = false;
    return;
  }
  if (s.intro == '[' && s.marker == 0 && s.count == 0 && s.final == 'M') {
    // X10 mouse: three raw bytes follow (button, column, row, each + 32).
    state_ = State::x10_mouse;
    x10_bytes_ = 0;
    return;
  }
  if (s.intro == '[' && s.marker == '<' && (s.final == 'M' || s.final == 'm') && s.count == 3) {
    const int col = s.param(1, 0) - 1;
    const int row = s.param(2, 0) - 1;
    if (row >= 0 && col >= 0) mouse(report(button_field(s.params[0]), s.final == 'm', row, col));
    return;
  }
  if (std::optional<int> k = escape_key(s)) key(*k);
}

void InputDecoder::x10_byte(unsigned char b) {
  x10_[static_cast<std::size_t>(x10_bytes_++)] = b;
  if (x10_bytes_ < 3) return;
  state_ = State::ground;
  constexpr int kOffset = 32;
  // 0 stands for a position the encoding cannot hold (past column or row 223).
  const int col = x10_[1] - kOffset - 1;
  const int row = x10_[2] - kOffset - 1;
  if (row >= 0 && col >= 0) mouse(report(button_field(x10_[0] - kOffset), false, row, col));
}

void InputDecoder::character(char32_t ch) {
  if (pasting_) {
    pasted_character(ch);
    return;
  }
  if (ch == 0) return;  // 0 means "no key" to the program
  if (ch == kDel) {
    key(key::backspace);
    return;
  }
  if (ch < 0x80) {
    key(static_cast<int>(ch));
    return;
  }
  key(typed_key(ch));
}

void InputDecoder::pasted_character(char32_t ch) {
  // Pasted text is text: a line break (CR, LF or both) and a tab are a blank, any
  // other control is dropped, so no pasted byte ever acts as a key.
  const bool lf_of_crlf = ch == '\n' && after_cr_;
  after_cr_ = ch == '\r';
  if (lf_of_crlf) return;
  if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
  if (ch < 0x20 || ch == kDel) return;
  // A character the page lacks goes on for the input to find its stand-in.
  pasted(typed_key(ch));
}

void InputDecoder::pasted(int code) {
  TerminalInput in;
  in.kind = TerminalInput::Kind::paste;
  in.key = code;
  out_.push_back(in);
}

void InputDecoder::key(int code) {
  // A key sequence or an Esc inside a paste is part of the pasted text, and no key.
  if (pasting_) return;
  TerminalInput in;
  in.key = code;
  out_.push_back(in);
}

void InputDecoder::mouse(const MouseReport& m) {
  TerminalInput in;
  in.kind = TerminalInput::Kind::mouse;
  in.mouse = m;
  out_.push_back(in);
}

}  // namespace reelix
