// HotKeyBinding: hot keys bound to a procedure for as long as the guard lives. When it
// ends, however its scope is left, each key has the binding it had before again (for
// the program's keys: none, so the key is free).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "services/keyboard.h"

namespace reelix {

class HotKeyBinding {
 public:
  HotKeyBinding(Keyboard& keyboard, std::initializer_list<int> codes, const std::string& name,
                const HotKeyProc& proc);
  ~HotKeyBinding();
  HotKeyBinding(const HotKeyBinding&) = delete;
  HotKeyBinding& operator=(const HotKeyBinding&) = delete;

 private:
  void give_back() noexcept;

  Keyboard& keyboard_;
  std::vector<std::pair<int, Keyboard::SavedHotKey>> before_;
};

}  // namespace reelix
