// The terminal during long work. The screen reaches the terminal by itself only when
// the program waits (a key read, a pause, a tone). Work that can take long (an index
// build, a pack, a scan, printing) calls present_now() once before it starts, so that
// what was drawn for it is seen while it runs, and may call present_if_due() on every
// step while it runs: that sends a frame only when one is due (about 30 a second) and
// costs next to nothing otherwise, so a progress display moves.
#pragma once

namespace reelix {

struct Runtime;

void present_now(Runtime& rt);
void present_if_due(Runtime& rt);

}  // namespace reelix
