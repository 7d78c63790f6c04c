// SilentSpeaker: the speaker when no sound device is used. It plays nothing, says so
// through audible(), and waits out each tone's length so that timing stays as it is.
#pragma once

#include "platform/clock.h"
#include "platform/speaker.h"

namespace reelix {

class SilentSpeaker : public Speaker {
 public:
  explicit SilentSpeaker(Clock& clock) : clock_(clock) {}
  void tone(int hz, int ms) override;
  bool audible() const override { return false; }

 private:
  Clock& clock_;
};

}  // namespace reelix
