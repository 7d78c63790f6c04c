// The cursor token: SAVECURS packs the cursor's column, row, end and start scan lines
// into the bytes of a number (then four zero bytes); RESTCURS puts cursor and output
// position back from it. Callers only keep the token and pass it back.
#pragma once

#include <optional>

#include "services/runtime.h"
#include "services/value.h"

namespace reelix {

double SAVECURS(Runtime& rt);
// The output position of rt.screen follows the cursor when the token's place is on
// the screen.
void RESTCURS(Runtime& rt, double token);

namespace builtin {
// No value when called with any argument.
std::optional<Value> SAVECURS(Runtime& rt, const Args& args);
// Does nothing unless given exactly one number.
std::optional<Value> RESTCURS(Runtime& rt, const Args& args);
}  // namespace builtin

}  // namespace reelix
