// What the screen had, put back when a scope ends: SavedScreen keeps the whole image
// (and the cursor's place when asked), SavedColour the current colour. Each puts it back
// as its scope ends normally, or earlier by restore(); a scope left by an exception leaves
// the screen as it stands, so the error box is drawn over what the user saw.
#pragma once

#include "services/colour_values.h"
#include "services/scope_guard.h"
#include "services/screen.h"

namespace reelix {

class SavedScreen : ScopeGuard {
 public:
  enum class Cursor : bool { stays, restored };

  explicit SavedScreen(Screen& screen, Cursor cursor = Cursor::stays);
  ~SavedScreen();

  // Puts the image back now; the end of the scope then does nothing.
  void restore();

 private:
  Screen& screen_;
  ScreenImage image_;
  Cursor cursor_;
  bool pending_ = true;
};

class SavedColour : ScopeGuard {
 public:
  explicit SavedColour(Screen& screen);
  ~SavedColour();

 private:
  Screen& screen_;
  // Both attributes: a colour of one pair leaves the enhanced colour as an earlier one
  // set it, and that comes back too.
  Colour colour_;
};

}  // namespace reelix
