// Tones on the platform speaker: SOUND plays one tone in clock ticks (18.2 a second,
// starting on a tick boundary) or in hundredths of a second; WHOOSH plays the window
// sweeps unless the public WHOOSH is off; BEEP plays the two warnings, always.
#pragma once

#include <string_view>

namespace reelix {

struct Runtime;

// Plays nothing for a frequency outside 37..32767 Hz or a duration outside 1..32767.
// Blocks for the tone; keys typed meanwhile stay waiting.
void SOUND(Runtime& rt, int hz, int duration, bool ticks = true);
// Rising sweep for a string beginning with u or U, falling for anything else. True.
bool WHOOSH(Runtime& rt, std::string_view updown);
// 2: the short two-tone beep; any other: the long low one. Without an audible speaker
// the terminal bell rings instead. Returns beep_type.
int BEEP(Runtime& rt, int beep_type);

}  // namespace reelix
