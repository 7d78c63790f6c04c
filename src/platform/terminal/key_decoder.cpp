#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include "platform/key_codes.h"
#include "platform/terminal/cp437.h"

namespace reelix {

void KeyDecoder::add_extended(int curses_code, int key) {
  for (auto& [code, mapped] : extended_) {
    if (code == curses_code) {
      mapped = key;
      return;
    }
  }
  extended_.emplace_back(curses_code, key);
}

std::optional<int> KeyDecoder::function_key(int curses_code) const {
  if (curses_code >= KEY_F(1) && curses_code <= KEY_F(10)) return key::f(curses_code - KEY_F0);
  switch (curses_code) {
    case KEY_UP:
      return key::up;
    case KEY_DOWN:
      return key::down;
    case KEY_LEFT:
      return key::left;
    case KEY_RIGHT:
      return key::right;
    case KEY_HOME:
    case KEY_A1:
      return key::home;
    case KEY_END:
    case KEY_C1:
      return key::end;
    case KEY_PPAGE:
    case KEY_A3:
      return key::pgup;
    case KEY_NPAGE:
    case KEY_C3:
      return key::pgdn;
    case KEY_IC:
      return key::ins;
    case KEY_DC:
      return key::del;
    case KEY_BACKSPACE:
      return key::backspace;
    case KEY_ENTER:
      return key::enter;
    case KEY_BTAB:
      return key::shift_tab;
    default:
      break;
  }
  for (const auto& [code, mapped] : extended_)
    if (code == curses_code) return mapped;
  return std::nullopt;
}

std::optional<int> KeyDecoder::character(char32_t ch) const {
  constexpr char32_t kDel = 0x7F;    // what most terminals send for Backspace
  if (ch == 0) return std::nullopt;  // 0 means "no key" to the program
  if (ch == kDel) return key::backspace;
  if (ch < 0x80) return static_cast<int>(ch);
  // Typed non-ASCII characters are the code page's upper half; a glyph of the
  // control range (a typed smiley) must not pass for a control key.
  std::optional<std::uint8_t> byte = unicode_to_cp437(ch);
  if (!byte || *byte < 0x80) return std::nullopt;
  return *byte;
}

}  // namespace reelix
