// The mouse as the toolkit polls it: text rows and columns of the pointer and the
// current button states, over the keyboard service's mouse state. The pointer is never
// drawn; a confining area clamps the positions reported, since a terminal cannot hold it.
#pragma once

#include <optional>

#include "services/runtime.h"
#include "services/value.h"

namespace reelix {

bool ISMOUSE(Runtime& rt);
// Number of buttons (3 on a terminal), or 0 without a mouse. Clears the area and puts
// the pointer at the centre of the screen.
int MRESET(Runtime& rt);
void MHIDE(Runtime& rt);
int MROW(Runtime& rt);
int MCOL(Runtime& rt);
bool MLEFT(Runtime& rt);
bool MRIGHT(Runtime& rt);
// The position read until the real pointer next moves.
void MTOPOS(Runtime& rt, int row, int col);
void MAREA(Runtime& rt, int top, int left, int bottom, int right);

// Arguments are numbers taken as whole numbers; a missing or other one counts as 0.
namespace builtin {
std::optional<Value> ISMOUSE(Runtime& rt, const Args& args);
std::optional<Value> MRESET(Runtime& rt, const Args& args);
std::optional<Value> MHIDE(Runtime& rt, const Args& args);
std::optional<Value> MROW(Runtime& rt, const Args& args);
std::optional<Value> MCOL(Runtime& rt, const Args& args);
std::optional<Value> MLEFT(Runtime& rt, const Args& args);
std::optional<Value> MRIGHT(Runtime& rt, const Args& args);
std::optional<Value> MTOPOS(Runtime& rt, const Args& args);
std::optional<Value> MAREA(Runtime& rt, const Args& args);
}  // namespace builtin

}  // namespace reelix
