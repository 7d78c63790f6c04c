#include "toolkit/linebar.h"

#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/colour.h"
#include "toolkit/window.h"

namespace reelix {

namespace {
const std::string kBar(78, ' ');
}  // namespace

void LINEBAR(Runtime& rt, const std::string& OPTCHOSN) {
  Proc guard(rt.procs, "LINEBAR");
  const Palette& p = rt.pub.colours;
  const Colour bar{p.BLACK, p.CYAN};
  DWINDOW(rt, {.rect = {0, 0, 24, 79},
               .FRAME = 5,
               .colour = {rt.pub.COLAR ? p.LGREEN : p.GREY, p.BLUE},
               .SHADOW = 0});

  use_colour(rt, bar);
  rt.screen.say(0, 1, kBar);
  const std::string banner = "Reelix " + rt.pub.VER;
  rt.screen.say(0, (80 - static_cast<double>(banner.size())) / 2, banner);

  if (OPTCHOSN.substr(0, 1) != " ") {
    use_colour(rt, bar);
    rt.screen.say(24, 1, kBar);
    use_colour(rt, {p.RED, p.CYAN});
    rt.screen.say(24, 2, "[F1=Help]");
    rt.screen.say(24, 78 - (static_cast<int>(OPTCHOSN.size()) + 2), "[" + OPTCHOSN + "]");
    use_colour(rt, bar);
    if (OPTCHOSN.find("Add") != std::string::npos || OPTCHOSN.find("Edit") != std::string::npos)
      rt.screen.say(24, (80 - 46) / 2.0, "<Tab or Enter=Forward>    <Shift+Tab=Backward>");
    rt.screen.move_to(0, 0);
  }
  use_colour(rt, {p.WHITE, p.BLUE});
}

}  // namespace reelix
