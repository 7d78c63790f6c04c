// Tones on the platform speaker: SOUND plays one tone in clock ticks (18.2 a second,
// starting on a tick boundary) or in hundredths of a second; WHOOSH plays the window
// sweeps unless the public WHOOSH is off; BEEP plays the two warnings, always.
#pragma once

#include <optional>
#include <string_view>

#include "services/runtime.h"
#include "services/value.h"

namespace reelix {

// Plays nothing for a frequency outside 37..32767 Hz or a duration outside 1..32767.
// Blocks for the tone; keys typed meanwhile stay waiting.
void SOUND(Runtime& rt, int hz, int duration, bool ticks = true);
// Rising sweep for a string beginning with u or U, falling for anything else. True.
bool WHOOSH(Runtime& rt, std::string_view updown);
// 2: the short two-tone beep; any other: the long low one. Without an audible speaker
// the terminal bell rings instead. Returns beep_type.
int BEEP(Runtime& rt, int beep_type);

namespace builtin {
// Plays nothing for more than three arguments or a wrong type.
std::optional<Value> SOUND(Runtime& rt, const Args& args);
std::optional<Value> WHOOSH(Runtime& rt, const Args& args);
// Returns its argument unchanged.
std::optional<Value> BEEP(Runtime& rt, const Args& args);
}  // namespace builtin

}  // namespace reelix
