// Clock: the steady time the program measures pauses and tones by, the time of day,
// and today's date. The headless backend's time is virtual: waits cost nothing.
#pragma once

#include <cstdint>

namespace reelix {

struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
  bool operator==(const Date&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the platform started, never going back.
  virtual std::int64_t now_ms() = 0;
  // Hundredths of a second since local midnight (0 .. 8,639,999).
  virtual std::int64_t time_of_day_cs() = 0;
  virtual Date today() = 0;
  // Waits without reading input. Real backend: sleeps; headless: advances virtual time.
  virtual void sleep_ms(std::int64_t ms) = 0;
};

// The BIOS clock-tick count: 18.2 ticks a second, counted from midnight.
inline std::int64_t clock_ticks(std::int64_t time_of_day_cs) {
  return time_of_day_cs * 182 / 1000;
}

}  // namespace reelix
