// STATBOX: redraws the main screen with the status box of the catalogue: file names,
// entry count, last update and today's date, the free space of the data drive on the
// box's top border, and the colour, sound, flicker and mouse settings.
#pragma once

namespace reelix {

struct Runtime;

void STATBOX(Runtime& rt);

}  // namespace reelix
