// The mouse as the toolkit polls it: text rows and columns of the pointer and the
// current button states, over the keyboard service's mouse state. The pointer is never
// drawn; a confining area clamps the positions reported, since a terminal cannot hold it.
#pragma once

namespace reelix {

struct Runtime;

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

}  // namespace reelix
