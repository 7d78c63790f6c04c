/*
 * Hands a ready-made Colour to the screen, without text expansion.
 */
#include "toolkit/current_colour.h"

#include "services/runtime.h"

namespace reelix {

void use_colour(Runtime& rt, const Colour& colour) {
  rt.screen.set_colour(colour);
}

}  // namespace reelix
