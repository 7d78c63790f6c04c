// The cursor token: SAVECURS packs the cursor's column, row, end and start scan lines
// into the bytes of a number (then four zero bytes); RESTCURS puts cursor and output
// position back from it. Callers only keep the token and pass it back.
#pragma once

namespace reelix {

struct Runtime;

double SAVECURS(Runtime& rt);
// The output position of rt.screen follows the cursor when the token's place is on
// the screen.
void RESTCURS(Runtime& rt, double token);

}  // namespace reelix
