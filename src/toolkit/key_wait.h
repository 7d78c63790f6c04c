// WATE: waits for one key or click after a message or between pages, and tells
// whether the user asked to quit (Q, q or the right button). F1 shows help and keeps
// waiting. The screen is left as it was. page_wait is the same wait on the pages of
// the results screens, where PgDn, PgUp, Home and End move between pages.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// W_KEY 1 picks the help topic "ANYKEY" (the listings), anything else "ONEKEY".
// False when the user asked to quit.
bool WATE(Runtime& rt, int W_KEY);
// As WATE, with F1 showing `topic`: a wait that has more to say than "press a key".
bool wait_with_help(Runtime& rt, const std::string& topic);

// What a key or click at a page of results asks for. `other` is any other key or a
// left click: on to the next page, or away from the last one.
enum class PageKey { other, quit, next, previous, first, last };

// As WATE, with PgDn, PgUp, Home and End answers of their own rather than "any other
// key". `last_page` picks the help topic: "ANYKEY" between pages, "LASTPAGE" on the
// last one.
PageKey page_wait(Runtime& rt, bool last_page);

}  // namespace reelix
