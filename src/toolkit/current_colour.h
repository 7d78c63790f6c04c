// Making a colour current: use_colour(rt, {p.WHITE, p.BLUE}) sets white on blue as the
// standard and the enhanced colour, use_colour(rt, {{p.RED, p.CYAN}, {p.BLUE, p.CYAN}})
// the two apart; Colour::standard_only(pair) keeps the enhanced colour as it is.
#pragma once

#include "services/colour_values.h"

namespace reelix {

struct Runtime;

void use_colour(Runtime& rt, const Colour& colour);

}  // namespace reelix
