/*
 * Builds the whole set of screen colours from one flag and stores it in the shared public
 * variables. Drawing code reads rt.pub.colours directly, so set_palette has to run after COLAR is
 * settled and before the first window is drawn.
 */
#include "toolkit/palette.h"

#include "services/runtime.h"

namespace reelix {

Palette palette_for(bool colar) {
  using code::B, code::BG, code::G, code::GR, code::HIGH, code::N, code::R, code::RB, code::W;
  if (colar) {
    return Palette{.RED = R,
                   .LRED = R | HIGH,
                   .GREEN = G,
                   .LGREEN = G | HIGH,
                   .BLUE = B,
                   .LBLUE = B | HIGH,
                   .PURPLE = RB,
                   .LPURPLE = RB | HIGH,
                   .BROWN = GR,
                   .YELLOW = GR | HIGH,
                   .CYAN = BG,
                   .LCYAN = BG | HIGH,
                   .BLACK = N,
                   .WHITE = W | HIGH,
                   .GREY = W,
                   .GRAY = N | HIGH,
                   .BLINK = code::BLINK,
                   .HINT = HIGH};
  }
  // Several names share a code here: RED on BLUE is N on N, and YELLOW equals WHITE. A colour pair
  // that must stay readable on both displays cannot rely on hue alone.
  return Palette{.RED = N,
                 .LRED = N,
                 .GREEN = N,
                 .LGREEN = N,
                 .BLUE = N,
                 .LBLUE = N,
                 .PURPLE = N,
                 .LPURPLE = N,
                 .BROWN = N,
                 .YELLOW = W | HIGH,
                 .CYAN = W,
                 .LCYAN = N,
                 .BLACK = N,
                 .WHITE = W | HIGH,
                 .GREY = W,
                 .GRAY = N | HIGH,
                 .BLINK = code::BLINK,
                 .HINT = HIGH};
}

void set_palette(Runtime& rt) {
  rt.pub.colours = palette_for(rt.pub.COLAR);
}

}  // namespace reelix
