// The terminal platform's speaker: ALSA's default device, or silence when
// REELIX_SOUND=off or no device opens (tones are then waited out on `clock`).
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace reelix {

std::unique_ptr<Speaker> make_speaker(Clock& clock);

}  // namespace reelix
