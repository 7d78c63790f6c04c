/*
 * Elapsed time comes from the steady clock, the time of day and the date from the realtime one, so
 * setting the system's clock does not disturb now_ms().
 */
#include "platform/system_clock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace reelix {

namespace {
struct LocalNow {
  std::tm tm{};
  std::int64_t centis = 0;
};

LocalNow local_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LocalNow now;
  localtime_r(&ts.tv_sec, &now.tm);
  now.centis = ts.tv_nsec / 10'000'000;
  return now;
}
}  // namespace

std::int64_t SystemClock::now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

std::int64_t SystemClock::time_of_day_cs() {
  LocalNow now = local_now();
  // Hundredths of a second since local midnight: 01:02:03.45 gives 3723 * 100 + 45 = 372345.
  return ((now.tm.tm_hour * 60LL + now.tm.tm_min) * 60 + now.tm.tm_sec) * 100 + now.centis;
}

Date SystemClock::today() {
  LocalNow now = local_now();
  return Date{now.tm.tm_year + 1900, now.tm.tm_mon + 1, now.tm.tm_mday};
}

void SystemClock::sleep_ms(std::int64_t ms) {
  if (ms <= 0) return;
  timespec left{};
  left.tv_sec = static_cast<time_t>(ms / 1000);
  // The remainder keeps tv_nsec below one second, as nanosleep requires: 1500 ms becomes 1 s and
  // 500'000'000 ns.
  left.tv_nsec = static_cast<decltype(left.tv_nsec)>(ms % 1000 * 1'000'000);
  // A signal (a resize, say) cuts the sleep short; sleep out the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace reelix
