// The cursor token: SAVECURS packs the cursor's column, row, end and start scan lines
// into the bytes of a number (then four zero bytes); RESTCURS puts cursor and output
// position back from it. Callers only keep the token and pass it back, or hold a
// SavedCursor, which does both for a scope.
#pragma once

#include "services/scope_guard.h"

namespace reelix {

struct Runtime;

double SAVECURS(Runtime& rt);
// The output position of rt.screen follows the cursor when the token's place is on
// the screen.
void RESTCURS(Runtime& rt, double token);

// SAVECURS when made, RESTCURS when its scope ends normally; a scope left by an
// exception leaves the cursor as it stands.
class SavedCursor : ScopeGuard {
 public:
  explicit SavedCursor(Runtime& rt);
  ~SavedCursor();

 private:
  Runtime& rt_;
  double token_;
};

}  // namespace reelix
