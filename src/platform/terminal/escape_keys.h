// The keys terminals send as escape sequences, in every common encoding whatever the
// terminal type claims (xterm CSI and SS3, vt220 and rxvt "ESC [ n ~", the linux
// console's "ESC [ [ A", with xterm's modifier parameter), as the program's key codes.
#pragma once

#include <array>
#include <optional>

namespace reelix {

// One complete sequence as the input decoder gathered it.
struct EscapeSequence {
  static constexpr int kMaxParams = 4;
  char intro = '[';  // '[' CSI, 'O' SS3
  char marker = 0;   // a leading private marker ('<', '=', '>', '?'), or '[' on the linux console
  // Bytes no key sends were seen (0x20-0x2F, a marker after the start, more
  // parameters than kMaxParams).
  bool not_a_key = false;
  int count = 0;  // parameters given, at most kMaxParams kept
  std::array<int, kMaxParams> params{};
  char final = 0;

  // The n-th parameter, or `fallback` where it is absent or empty.
  int param(int n, int fallback) const;
};

// The key code, or nothing for a sequence that is no key or a key the program has no
// code for (F11, Shift+Up, Alt+Home ...): those are dropped whole.
std::optional<int> escape_key(const EscapeSequence& s);

}  // namespace reelix
