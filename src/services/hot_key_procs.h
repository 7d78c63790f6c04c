// The small hot-key procedures the record form, the title lookup and the search bind:
// HALTKEY does nothing, BYEBYE makes Esc end a read the way Enter does. HaltedCursorKeys
// is DONOTH and RESETKEY as a guard: it binds HALTKEY to the four cursor keys and gives
// them back the bindings they had, however its scope is left.
#pragma once

#include <optional>
#include <string>

#include "services/hot_key_binding.h"

namespace reelix {

class Keyboard;
struct Runtime;

void HALTKEY(Runtime& rt, const std::string& caller, int line, const std::string& variable);
void BYEBYE(Runtime& rt, const std::string& caller, int line, const std::string& variable);

// Down, Up, PgDn and PgUp do nothing in a read while it holds them (from DONOTH(), which
// the constructor does, to RESETKEY() or the end of its scope).
class HaltedCursorKeys {
 public:
  explicit HaltedCursorKeys(Keyboard& keyboard) : keyboard_(keyboard) { DONOTH(); }

  void DONOTH();    // holds them; once held, again changes nothing
  void RESETKEY();  // gives them back now

 private:
  Keyboard& keyboard_;
  std::optional<HotKeyBinding> held_;
};

}  // namespace reelix
