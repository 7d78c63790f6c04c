/*
 * Hot-key handlers that act only through the Keyboard's binding table and its queue of pushed
 * keys.
 */
#include "services/hot_key_procs.h"

#include "platform/key_codes.h"
#include "services/runtime.h"

namespace reelix {

void HALTKEY(Runtime&, const std::string&, int, const std::string&) {}

void BYEBYE(Runtime& rt, const std::string&, int, const std::string&) {
  // The carriage return queues behind keys already pushed but ahead of typed ones.
  rt.keyboard.push_keys("\r");
}

void DONOTH(Runtime& rt) {
  for (int code : {key::down, key::up, key::pgdn, key::pgup})
    rt.keyboard.bind(code, "HALTKEY", HALTKEY);
}

// Frees the keys outright: unlike HotKeyBinding, it does not bring back bindings made before
// DONOTH.
void RESETKEY(Runtime& rt) {
  for (int code : {key::down, key::pgdn, key::up, key::pgup}) rt.keyboard.release(code);
}

}  // namespace reelix
