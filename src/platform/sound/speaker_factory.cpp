/*
 * Tries the sound device unless the environment turns it off, and falls back to silence.
 */
#include "platform/sound/speaker_factory.h"

#include <strings.h>

#include <cstdlib>

#include "platform/sound/alsa_speaker.h"
#include "platform/sound/silent_speaker.h"

namespace reelix {

std::unique_ptr<Speaker> make_speaker(Clock& clock) {
  const char* setting = std::getenv("REELIX_SOUND");
  if (setting != nullptr && strcasecmp(setting, "off") == 0)
    return std::make_unique<SilentSpeaker>(clock);
  auto alsa = std::make_unique<AlsaSpeaker>(clock);
  // A failed open does not throw; it shows only in audible().
  if (!alsa->audible()) return std::make_unique<SilentSpeaker>(clock);
  return alsa;
}

}  // namespace reelix
