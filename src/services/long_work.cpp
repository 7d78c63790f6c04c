#include "services/long_work.h"

#include "services/runtime.h"

namespace reelix {

void present_now(Runtime& rt) {
  rt.platform.display->present(rt.platform.video, true);
}

void present_if_due(Runtime& rt) {
  rt.platform.display->present(rt.platform.video, false);
}

}  // namespace reelix
