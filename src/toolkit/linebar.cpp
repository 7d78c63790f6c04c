/*
 * Draws a window over all 25 rows and 80 columns, then lays the bars on its top and bottom lines,
 * so the window must come first. The cursor ends just after the banner, or at the top-left corner
 * when the bottom bar is drawn.
 */
#include "toolkit/linebar.h"

#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/canvas.h"
#include "toolkit/current_colour.h"
#include "toolkit/window.h"

namespace reelix {

namespace {
// Written from column 1, it covers columns 1 to 78 and spares the frame's corners.
const std::string kBar(78, ' ');
}  // namespace

void LINEBAR(Runtime& rt, const std::string& OPTCHOSN) {
  Proc guard(rt.procs, "LINEBAR");
  const Palette& p = rt.pub.colours;
  const ColourPair bar{p.BLACK, p.CYAN};
  DWINDOW(rt, {.rect = {0, 0, 24, 79},
               .FRAME = 5,
               .colour = {rt.pub.COLAR ? p.LGREEN : p.GREY, p.BLUE},
               .SHADOW = 0});

  Canvas canvas(rt.screen.video());
  canvas.text(0, 1, kBar, bar);
  const std::string banner = "Reelix " + rt.pub.VER;
  // Centred; half a column rounds to the left.
  const int banner_col = (80 - static_cast<int>(banner.size())) / 2;
  canvas.text(0, banner_col, banner, bar);
  rt.screen.move_to(0, banner_col + static_cast<int>(banner.size()));

  // An empty name differs from " " too, so it still gets the bar.
  if (OPTCHOSN.substr(0, 1) != " ") {
    canvas.text(24, 1, kBar, bar);
    const ColourPair keys{p.RED, p.CYAN};
    canvas.text(24, 2, "[F1=Help]", keys);
    // The 2 counts the brackets: "Add Option" has 10 characters, starts at 66 and ends at 77.
    canvas.text(24, 78 - (static_cast<int>(OPTCHOSN.size()) + 2), "[" + OPTCHOSN + "]", keys);
    if (OPTCHOSN.find("Add") != std::string::npos || OPTCHOSN.find("Edit") != std::string::npos)
      canvas.text(24, (80 - 46) / 2, "<Tab or Enter=Forward>    <Shift+Tab=Backward>", bar);
    rt.screen.move_to(0, 0);
  }
  use_colour(rt, {p.WHITE, p.BLUE});
}

}  // namespace reelix
