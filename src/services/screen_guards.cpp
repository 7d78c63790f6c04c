/*
 * The constructors take the copy, so a guard has to be made before the drawing or colour change it
 * is to undo.
 */
#include "services/screen_guards.h"

namespace reelix {

SavedScreen::SavedScreen(Screen& screen, Cursor cursor)
    : screen_(screen), image_(screen.save()), cursor_(cursor) {}

SavedScreen::~SavedScreen() {
  if (ends_normally()) restore();
}

void SavedScreen::restore() {
  // A second restore would wipe out what was drawn since the first.
  if (!pending_) return;
  pending_ = false;
  screen_.restore(image_, cursor_ == Cursor::restored);
}

SavedColour::SavedColour(Screen& screen) : screen_(screen), colour_(screen.colour()) {}

SavedColour::~SavedColour() {
  if (ends_normally()) screen_.set_colour(colour_);
}

}  // namespace reelix
