#include "services/screen_guards.h"

#include <exception>

namespace reelix {

SavedScreen::SavedScreen(Screen& screen, Cursor cursor)
    : screen_(screen),
      image_(screen.save()),
      cursor_(cursor),
      uncaught_(std::uncaught_exceptions()) {}

SavedScreen::~SavedScreen() {
  if (std::uncaught_exceptions() <= uncaught_) restore();
}

void SavedScreen::restore() {
  if (!pending_) return;
  pending_ = false;
  screen_.restore(image_, cursor_ == Cursor::restored);
}

SavedColour::SavedColour(Screen& screen)
    : screen_(screen), colour_(screen.colour()), uncaught_(std::uncaught_exceptions()) {}

SavedColour::~SavedColour() {
  if (std::uncaught_exceptions() <= uncaught_) screen_.set_colour(colour_);
}

}  // namespace reelix
