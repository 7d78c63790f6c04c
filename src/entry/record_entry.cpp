/*
 * Stores two callbacks in the runtime's hooks; a second call just stores them again.
 */
#include "entry/record_entry.h"

#include "devices/sound.h"
#include "entry/labels.h"
#include "services/runtime.h"

namespace reelix {

void install_record_entry(Runtime& rt) {
  rt.hooks.modify_labels = MODTYPE;
  rt.hooks.refused_character = [](Runtime& r) { BEEP(r, 2); };
}

}  // namespace reelix
