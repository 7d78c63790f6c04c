// The terminal during long work. The screen reaches the terminal by itself only when
// the program waits (a key read, a pause, a tone). Work that can take long (an index
// build, a pack, a scan, printing) calls present_now() once before it starts, so that
// what was drawn for it is seen while it runs, and may call present_if_due() on every
// step while it runs: that sends a frame only when one is due (about 30 a second) and
// costs next to nothing otherwise, so a progress display moves. Work the user may stop
// looks for Esc once a frame (FramePace), not on every step.
#pragma once

#include <cstdint>

namespace reelix {

struct Runtime;
class Clock;

void present_now(Runtime& rt);
void present_if_due(Runtime& rt);

// Paces what long work does once a frame rather than on every step: drawing a share
// that would change faster than anyone reads it, looking at the keyboard.
class FramePace {
 public:
  explicit FramePace(Runtime& rt);
  // True on the first call, then once a frame's time has passed since it was last
  // true. Costs a reading of the clock.
  bool due();

 private:
  Clock& clock_;
  std::int64_t next_ms_ = 0;
  bool started_ = false;
};

// Takes the keys typed since the last look, without waiting; true when Esc was among
// them. The others are dropped: they were typed at work that reads no keys.
bool esc_typed(Runtime& rt);

}  // namespace reelix
