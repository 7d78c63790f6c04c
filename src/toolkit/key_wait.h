// WATE: waits for one key or click after a message or between pages, and tells
// whether the user asked to quit (Q, q or the right button). F1 shows help and keeps
// waiting. The screen is left as it was.
#pragma once

namespace reelix {

struct Runtime;

// W_KEY 1 picks the help topic "ANYKEY" (the listings), anything else "ONEKEY".
// False when the user asked to quit.
bool WATE(Runtime& rt, int W_KEY);

}  // namespace reelix
