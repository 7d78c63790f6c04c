#include "entry/record_entry.h"

#include "entry/labels.h"
#include "services/runtime.h"

namespace reelix {

void install_record_entry(Runtime& rt) {
  rt.hooks.modify_labels = MODTYPE;
}

}  // namespace reelix
