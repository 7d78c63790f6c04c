// Making a colour current: use_colour(rt, {p.WHITE, p.BLUE}) makes white on blue both
// the standard and the enhanced colour; use_colour(rt, {{p.RED, p.CYAN}, {p.BLUE,
// p.CYAN}}) sets the two apart; Colour::standard_only(pair) keeps the enhanced colour.
// The codes come from rt.pub.colours, chosen once at start-up.
#pragma once

#include "services/colour.h"

namespace reelix {

struct Runtime;

void use_colour(Runtime& rt, const Colour& colour);

}  // namespace reelix
