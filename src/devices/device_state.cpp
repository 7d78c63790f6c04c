/*
 * Creates a Runtime's device state on first mutable access; a const Runtime without one reads
 * shared defaults and stays unchanged.
 */
#include "devices/device_state.h"

#include "services/runtime.h"

namespace reelix {

DeviceState& device_state(Runtime& rt) {
  if (!rt.devices) rt.devices = std::make_shared<DeviceState>();
  return *rt.devices;
}

const DeviceState& device_state(const Runtime& rt) {
  static const DeviceState kUntouched;  // what the routines start from
  return rt.devices ? *rt.devices : kUntouched;
}

}  // namespace reelix
