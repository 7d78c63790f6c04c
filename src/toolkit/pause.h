// WAITASEC: a pause of a given number of seconds (fractions allowed) that paces the
// screen effects. Keys typed meanwhile are not read and stay waiting; a pause across
// midnight lasts as long as any other.
#pragma once

namespace reelix {

struct Runtime;

bool WAITASEC(Runtime& rt, double WAITIME);

}  // namespace reelix
