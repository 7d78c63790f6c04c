/*
 * Expands a colour given as text, using rt.pub and the caller's locals, and makes the result the
 * screen's colour.
 */
#include "toolkit/colour.h"

#include "services/runtime.h"
#include "services/substitute.h"

namespace reelix {

std::string expand_colour(const Runtime& rt, std::string_view spec, const Locals& locals) {
  return expand(spec, LocalScope(rt.pub, locals));
}

void use_colour(Runtime& rt, std::string_view spec, const Locals& locals) {
  rt.screen.set_colour(expand_colour(rt, spec, locals));
}

}  // namespace reelix
