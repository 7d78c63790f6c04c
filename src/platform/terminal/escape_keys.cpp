#include "platform/terminal/escape_keys.h"

#include "platform/key_codes.h"

namespace reelix {

namespace {

// xterm's modifier parameter is 1 + a bit set (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Only
// Ctrl alone, and Shift with Tab, have codes of their own.
enum class Mod { none, shift, ctrl, other };

Mod modifier(int param) {
  switch (param) {
    case 0:
    case 1:
      return Mod::none;
    case 2:
      return Mod::shift;
    case 5:
      return Mod::ctrl;
    default:
      return Mod::other;
  }
}

// A key with its code alone and with Ctrl; 0 where the program has none.
struct Codes {
  int plain = 0;
  int ctrl = 0;
};

std::optional<int> pick(const Codes& c, Mod mod) {
  int code = 0;
  if (mod == Mod::none) code = c.plain;
  if (mod == Mod::ctrl) code = c.ctrl;
  if (code == 0) return std::nullopt;
  return code;
}

// The cursor and editing keys named by a final letter: CSI A, SS3 A, CSI 1 ; 5 H ...
Codes letter_key(char final) {
  switch (final) {
    case 'A':
      return {key::up, 0};
    case 'B':
      return {key::down, 0};
    case 'C':
      return {key::right, key::ctrl_right};
    case 'D':
      return {key::left, key::ctrl_left};
    case 'H':
      return {key::home, key::ctrl_home};
    case 'F':
      return {key::end, key::ctrl_end};
    case 'P':
      return {key::f(1), 0};
    case 'Q':
      return {key::f(2), 0};
    case 'R':
      return {key::f(3), 0};
    case 'S':
      return {key::f(4), 0};
    default:
      return {};
  }
}

// The vt220 numbers of "ESC [ n ~" (and rxvt's "ESC [ n ^" for Ctrl).
Codes numbered_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return {key::home, key::ctrl_home};
    case 2:
      return {key::ins, 0};
    case 3:
      return {key::del, 0};
    case 4:
    case 8:
      return {key::end, key::ctrl_end};
    case 5:
      return {key::pgup, key::ctrl_pgup};
    case 6:
      return {key::pgdn, key::ctrl_pgdn};
    default:
      break;
  }
  // F1-F5 are 11-15, F6-F10 17-21 (16 is skipped); F11 and up have no code.
  if (n >= 11 && n <= 15) return {key::f(n - 10), 0};
  if (n >= 17 && n <= 21) return {key::f(n - 11), 0};
  return {};
}

// A character key with modifiers, as the CSI u form (libvterm, kitty, foot) and xterm's
// modifyOtherKeys ("ESC [ 27 ; m ; c ~") report it.
std::optional<int> modified_character(int ch, Mod mod) {
  constexpr int kEnter = 13, kTab = 9, kEscape = 27, kDelete = 127;
  if (mod == Mod::ctrl) {
    if (ch == kEnter) return key::ctrl_enter;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
      return key::ctrl(static_cast<char>(ch));
    return std::nullopt;
  }
  if (mod == Mod::shift && ch == kTab) return key::shift_tab;
  if (mod != Mod::none) return std::nullopt;
  if (ch == kEnter) return key::enter;
  if (ch == kTab) return key::tab;
  if (ch == kEscape) return key::esc;
  if (ch == kDelete) return key::backspace;
  if (ch >= ' ' && ch < kDelete) return ch;
  return std::nullopt;
}

// The numeric keypad in application mode (SS3 j .. y, M, X): the keys it is labelled
// with.
std::optional<int> keypad_key(char final) {
  if (final == 'M') return key::enter;
  if (final == 'X') return '=';
  if (final >= 'j' && final <= 'y') {
    constexpr const char* kKeypad = "*+,-./0123456789";  // j .. y
    return kKeypad[final - 'j'];
  }
  return std::nullopt;
}

std::optional<int> csi_key(const EscapeSequence& s) {
  if (s.marker == '[') {
    // The linux console's F1-F5.
    if (s.count == 0 && s.final >= 'A' && s.final <= 'E') return key::f(s.final - 'A' + 1);
    return std::nullopt;
  }
  if (s.marker != 0) return std::nullopt;  // mouse reports and terminal replies
  switch (s.final) {
    case '~': {
      const int n = s.param(0, 0);
      if (n == 27) return modified_character(s.param(2, 0), modifier(s.param(1, 1)));
      return pick(numbered_key(n), modifier(s.param(1, 1)));
    }
    case '^':  // rxvt: Ctrl with the vt220 number
      return s.count == 1 ? pick(numbered_key(s.param(0, 0)), Mod::ctrl) : std::nullopt;
    case 'u':
      return modified_character(s.param(0, 0), modifier(s.param(1, 1)));
    case 'Z':
      return s.count == 0 ? std::optional<int>(key::shift_tab) : std::nullopt;
    default:
      break;
  }
  // "ESC [ 1 ; 5 H": the first parameter is 1, the second the modifier.
  if (s.count > 2 || (s.count >= 1 && s.param(0, 1) != 1)) return std::nullopt;
  return pick(letter_key(s.final), modifier(s.param(1, 1)));
}

std::optional<int> ss3_key(const EscapeSequence& s) {
  if (s.marker != 0) return std::nullopt;
  // rxvt's Ctrl+Left and Ctrl+Right (Ctrl+Up and Ctrl+Down, a and b, have no code).
  if (s.final == 'd' && s.count == 0) return key::ctrl_left;
  if (s.final == 'c' && s.count == 0) return key::ctrl_right;
  if (std::optional<int> k = keypad_key(s.final); k && s.count == 0) return k;
  // Older xterms put the modifier alone before the letter: "ESC O 5 H".
  if (s.count > 2) return std::nullopt;
  const int mod = s.count == 2 ? s.param(1, 1) : s.param(0, 1);
  return pick(letter_key(s.final), modifier(mod));
}

}  // namespace

int EscapeSequence::param(int n, int fallback) const {
  if (n < 0 || n >= count || n >= kMaxParams) return fallback;
  const int v = params[static_cast<std::size_t>(n)];
  return v == 0 ? fallback : v;
}

std::optional<int> escape_key(const EscapeSequence& s) {
  if (s.not_a_key) return std::nullopt;
  return s.intro == 'O' ? ss3_key(s) : csi_key(s);
}

}  // namespace reelix
