#include "platform/sound/silent_speaker.h"

namespace reelix {

void SilentSpeaker::tone(int /*hz*/, int ms) {
  // Callers pace sweeps and beeps by their tones; silence must take as long.
  clock_.sleep_ms(ms);
}

}  // namespace reelix
