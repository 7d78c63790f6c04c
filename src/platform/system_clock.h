// SystemClock: the real machine's time. now_ms() counts on the steady clock from the
// clock's creation; the time of day and the date are local time; sleep_ms() sleeps.
#pragma once

#include <chrono>

#include "platform/clock.h"

namespace reelix {

class SystemClock : public Clock {
 public:
  std::int64_t now_ms() override;
  std::int64_t time_of_day_cs() override;
  Date today() override;
  void sleep_ms(std::int64_t ms) override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace reelix
