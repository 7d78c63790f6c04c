// The program's key codes, as the keyboard service reports them: PC key codes with
// the extended keys folded into the control range and F2-F10 as -1 .. -9.
#pragma once

namespace reelix::key {

inline constexpr int ctrl_right = 2;   // also Ctrl+B
inline constexpr int home = 1;         // also Ctrl+A
inline constexpr int pgdn = 3;         // also Ctrl+C
inline constexpr int right = 4;        // also Ctrl+D
inline constexpr int up = 5;           // also Ctrl+E
inline constexpr int end = 6;          // also Ctrl+F
inline constexpr int del = 7;          // also Ctrl+G
inline constexpr int backspace = 8;    // also Ctrl+H
inline constexpr int tab = 9;          // also Ctrl+I
inline constexpr int ctrl_enter = 10;  // Ctrl+J: terminals send ^J for Ctrl+Enter
inline constexpr int enter = 13;
inline constexpr int pgup = 18;       // also Ctrl+R
inline constexpr int left = 19;       // also Ctrl+S
inline constexpr int ins = 22;        // also Ctrl+V
inline constexpr int ctrl_end = 23;   // also Ctrl+W
inline constexpr int down = 24;       // also Ctrl+X
inline constexpr int ctrl_left = 26;  // also Ctrl+Z
inline constexpr int esc = 27;
inline constexpr int f1 = 28;
inline constexpr int ctrl_home = 29;
inline constexpr int ctrl_pgdn = 30;
inline constexpr int ctrl_pgup = 31;
inline constexpr int shift_tab = 271;

// A typed character that code page 437 lacks, or has only as a glyph of its control
// range: its Unicode number above this base. Text inputs store the character's nearest
// code page 437 text in its place (codec/nearest_cp437.h) or refuse it.
inline constexpr int unicode_base = 0x01000000;

constexpr int unicode(char32_t ch) {
  return unicode_base + static_cast<int>(ch);
}
constexpr bool is_unicode(int code) {
  return code >= unicode_base;
}
constexpr char32_t unicode_of(int code) {
  return static_cast<char32_t>(code - unicode_base);
}

// F2 .. F10 are -1 .. -9.
constexpr int f(int n) {
  return n == 1 ? f1 : 1 - n;
}

constexpr int ctrl(char letter) {
  return letter & 0x1f;
}

}  // namespace reelix::key
