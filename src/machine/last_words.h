// The end of a run that an exception no layer handles has reached main(): the terminal
// given back, one "reelix: ..." line on standard error naming what failed, and the exit
// status: 1 when the machine refused a resource (memory, a thread), as for a full disk;
// 70 (EX_SOFTWARE) for any other, a fault of the program itself.
#pragma once

#include <exception>
#include <ostream>

#include "platform/platform.h"

namespace reelix {

inline constexpr int kInternalFaultStatus = 70;

// `platform` is the run's platform, or null when none was built yet.
int last_words(Platform* platform, const std::exception_ptr& fault, std::ostream& err) noexcept;

}  // namespace reelix
