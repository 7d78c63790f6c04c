#include "services/long_work.h"

#include "platform/display.h"
#include "platform/key_codes.h"
#include "services/runtime.h"

namespace reelix {

void present_now(Runtime& rt) {
  rt.platform.display->present(rt.platform.video, true);
}

void present_if_due(Runtime& rt) {
  rt.platform.display->present(rt.platform.video, false);
}

FramePace::FramePace(Runtime& rt) : clock_(*rt.platform.clock) {}

bool FramePace::due() {
  const std::int64_t now = clock_.now_ms();
  if (started_ && now < next_ms_) return false;
  started_ = true;
  next_ms_ = now + kFrameMs;
  return true;
}

bool esc_typed(Runtime& rt) {
  bool esc = false;
  // A pass that meets a mouse button change reads no key; the keys behind it are
  // looked at on the next pass.
  while (const int k = rt.keyboard.inkey()) esc = esc || k == key::esc;
  return esc;
}

}  // namespace reelix
