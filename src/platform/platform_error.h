// PlatformError: a machine service that cannot do its work (no usable terminal, a
// printer queue that refuses a job). The services above turn it into a RuntimeFault
// or a clear message.
#pragma once

#include <stdexcept>

namespace reelix {

struct PlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace reelix
