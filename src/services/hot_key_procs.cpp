/*
 * Hot-key procedures for a read, and a guard that holds four keys on the empty one.
 */
#include "services/hot_key_procs.h"

#include <initializer_list>

#include "platform/key_codes.h"
#include "services/runtime.h"

namespace reelix {

void HALTKEY(Runtime&, const std::string&, int, const std::string&) {}

void BYEBYE(Runtime& rt, const std::string&, int, const std::string&) {
  // The pushed Enter is read before any typed key still waiting.
  rt.keyboard.push_keys("\r");
}

void HaltedCursorKeys::DONOTH() {
  if (!held_)
    held_.emplace(keyboard_, std::initializer_list<int>{key::down, key::up, key::pgdn, key::pgup},
                  "HALTKEY", HALTKEY);
}

void HaltedCursorKeys::RESETKEY() {
  held_.reset();
}

}  // namespace reelix
