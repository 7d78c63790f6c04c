// The small hot-key procedures the record form, the title lookup and the main loop
// bind: HALTKEY does nothing, DONOTH binds it to the four cursor keys, RESETKEY
// unbinds them, BYEBYE makes Esc end a read the way Enter does.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

void HALTKEY(Runtime& rt, const std::string& caller, int line, const std::string& variable);
void BYEBYE(Runtime& rt, const std::string& caller, int line, const std::string& variable);
void DONOTH(Runtime& rt);
void RESETKEY(Runtime& rt);

}  // namespace reelix
