// The original drove timer channel 2 and the speaker gate itself and timed tones in
// hundredths of a second by a busy loop calibrated against one clock tick. Here the
// speaker plays for a length in milliseconds and blocks, and waits are taken on the
// platform's steady clock, so the calibration has no counterpart; the two units stay.
#include "devices/sound.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "services/runtime.h"

namespace reelix {

namespace {

constexpr int kMinHz = 37;
constexpr int kMaxHz = 32767;
constexpr int kMaxDuration = 32767;

// The first hundredth of a second in which the tick count has reached `tick`.
std::int64_t tick_start_cs(std::int64_t tick) {
  return (tick * 1000 + 181) / 182;
}

void play(Runtime& rt, int hz, std::int64_t ms) {
  if (ms <= 0) return;
  if (rt.platform.speaker)
    rt.platform.speaker->tone(hz, static_cast<int>(ms));
  else
    rt.platform.clock->sleep_ms(ms);
}

// Waits until the tick count changes, so that what follows starts on a tick boundary.
void wait_for_next_tick(Clock& clock) {
  const std::int64_t tick = clock_ticks(clock.time_of_day_cs());
  for (;;) {
    const std::int64_t cs = clock.time_of_day_cs();
    if (clock_ticks(cs) != tick) return;
    clock.sleep_ms(std::max<std::int64_t>(10 * (tick_start_cs(tick + 1) - cs), 1));
  }
}

void play_ticks(Runtime& rt, int hz, int ticks) {
  Clock& clock = *rt.platform.clock;
  wait_for_next_tick(clock);
  const std::int64_t cs = clock.time_of_day_cs();
  // Ends where the tick count has moved on by `ticks`, measured from now so that a
  // late wake-up does not make the tone longer.
  play(rt, hz, 10 * (tick_start_cs(clock_ticks(cs) + ticks) - cs));
}

const std::pair<int, int> kRising[] = {{500, 1},  {1000, 1}, {3500, 1}, {5000, 1},
                                       {6500, 1}, {8000, 1}, {9500, 1}, {11000, 1}};
const std::pair<int, int> kFalling[] = {{11000, 2}, {9500, 1}, {8000, 1}, {6500, 1},
                                        {5000, 1},  {3500, 1}, {1000, 1}, {500, 1}};

}  // namespace

void SOUND(Runtime& rt, int hz, int duration, bool ticks) {
  if (hz < kMinHz || hz > kMaxHz || duration <= 0 || duration > kMaxDuration) return;
  // The screen is brought up to date before the program stops for the tone.
  if (rt.platform.display) rt.platform.display->present(rt.platform.video, true);
  if (ticks)
    play_ticks(rt, hz, duration);
  else
    play(rt, hz, 10LL * duration);
}

bool WHOOSH(Runtime& rt, std::string_view updown) {
  if (!rt.pub.WHOOSH) return true;
  const bool rising = !updown.empty() && (updown[0] == 'u' || updown[0] == 'U');
  for (auto [hz, cs] : rising ? std::span(kRising) : std::span(kFalling)) SOUND(rt, hz, cs, false);
  return true;
}

int BEEP(Runtime& rt, int beep_type) {
  if (!rt.platform.speaker || !rt.platform.speaker->audible()) {
    if (rt.platform.display) rt.platform.display->bell();
  }
  if (beep_type == 2) {
    SOUND(rt, 1000, 5, false);
    SOUND(rt, 750, 2, false);
  } else {
    SOUND(rt, 450, 5, true);
  }
  return beep_type;
}

}  // namespace reelix
