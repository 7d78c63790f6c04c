#include "toolkit/palette.h"

#include "services/runtime.h"

namespace reelix {

Palette palette_for(bool colar) {
  if (colar) {
    return Palette{.RED = "R",
                   .LRED = "R+",
                   .GREEN = "G",
                   .LGREEN = "G+",
                   .BLUE = "B",
                   .LBLUE = "B+",
                   .PURPLE = "RB",
                   .LPURPLE = "RB+",
                   .BROWN = "GR",
                   .YELLOW = "GR+",
                   .CYAN = "BG",
                   .LCYAN = "BG+",
                   .BLACK = "N",
                   .WHITE = "W+",
                   .GREY = "W",
                   .GRAY = "N+",
                   .BLINK = "*",
                   .HINT = "+"};
  }
  return Palette{.RED = "N",
                 .LRED = "N",
                 .GREEN = "N",
                 .LGREEN = "N",
                 .BLUE = "N",
                 .LBLUE = "N",
                 .PURPLE = "N",
                 .LPURPLE = "N",
                 .BROWN = "N",
                 .YELLOW = "W+",
                 .CYAN = "W",
                 .LCYAN = "N",
                 .BLACK = "N",
                 .WHITE = "W+",
                 .GREY = "W",
                 .GRAY = "N+",
                 .BLINK = "*",
                 .HINT = "+"};
}

void set_palette(Runtime& rt) {
  rt.pub.colours = palette_for(rt.pub.COLAR);
}

}  // namespace reelix
