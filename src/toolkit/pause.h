// WAITASEC: a pause of a given number of seconds (fractions allowed) that paces the
// screen effects. Keys typed meanwhile are not read and stay waiting; a pause across
// midnight lasts as long as any other. whoosh_down_up: the sweep between two screens.
#pragma once

namespace reelix {

struct Runtime;

bool WAITASEC(Runtime& rt, double WAITIME);

// WHOOSH down, a pause of 0.08 seconds, WHOOSH up: how a screen gives way to the next.
void whoosh_down_up(Runtime& rt);

}  // namespace reelix
