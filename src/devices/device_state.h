// State kept by the device routines between calls: the pointer-visible flag and the
// rectangle the pointer is held in, and the screen writer's retrace switch. The
// Runtime holds it without knowing its shape; device_state() makes it when first used.
#pragma once

#include <optional>

namespace reelix {

struct MouseArea {
  int top = 0, left = 0, bottom = 24, right = 79;
};

struct DeviceState {
  int pointer_visible = 0;  // the program never shows the pointer
  std::optional<MouseArea> mouse_area;
  bool snow_wait = false;  // true: writes wait for the retrace
};

struct Runtime;

DeviceState& device_state(Runtime& rt);
const DeviceState& device_state(const Runtime& rt);

}  // namespace reelix
