// The eighteen palette variables, chosen once at start-up from COLAR: the colour
// palette on a colour display, the monochrome one (black, grey and white, with dark
// grey kept) otherwise.
#pragma once

#include "services/publics.h"

namespace reelix {

struct Runtime;

Palette palette_for(bool colar);
// Fills rt.pub.colours from rt.pub.COLAR.
void set_palette(Runtime& rt);

}  // namespace reelix
