// KeyDecoder: what ncurses reads (a character or a KEY_* code) turned into the
// program's key codes (key_codes.h). The Ctrl+ extended keys have no fixed ncurses
// codes; the terminal looks them up at start and registers them here.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace reelix {

class KeyDecoder {
 public:
  // `curses_code` (from key_defined) now reads as `key`.
  void add_extended(int curses_code, int key);

  // A key that wget_wch reported as KEY_CODE_YES; nothing for keys without a code
  // (F11, Shift+arrows, the keypad centre ...). KEY_MOUSE and KEY_RESIZE are not
  // keys and are handled before this.
  std::optional<int> function_key(int curses_code) const;

  // A character that wget_wch read; nothing for characters without a code.
  std::optional<int> character(char32_t ch) const;

 private:
  std::vector<std::pair<int, int>> extended_;
};

}  // namespace reelix
