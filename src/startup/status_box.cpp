#include "startup/status_box.h"

#include "devices/mouse.h"
#include "services/catalogue.h"
#include "services/display_format.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"
#include "toolkit/linebar.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

std::string on_off(bool on) {
  return on ? "On " : "Off";
}

// Free bytes of the data drive. Today's disks hold more than the picture's nine
// digits, so the count is shown in full with its commas.
std::string free_space_text(Runtime& rt) {
  std::string d = upper(ltrim(rt.pub.DRIVE));
  int drive = d.empty() || d[0] < 'A' || d[0] > 'Z' ? 0 : d[0] - 'A' + 1;
  auto bytes = WorkArea::free_disk_space(rt.platform.drives, drive);
  return "[" + trim(with_thousands(bytes.value_or(0))) + " bytes free]";
}

}  // namespace

void STATBOX(Runtime& rt) {
  Proc proc(rt.procs, "STATBOX");
  const Palette& p = rt.pub.colours;
  // With its indexes: they hold just the entries, so the title index's count is the
  // number of entries, and no record is read to find it.
  const OpenCatalogue catalogue(rt, true);
  LINEBAR(rt, " ");
  DWINDOW(rt, {.rect = {18, 1, 24, 78}, .FRAME = 4, .colour = {p.BLACK, p.CYAN}, .SHADOW = 0});
  rt.screen.say_in(24, 34, "[ F1=Help ]", {p.BLACK, p.CYAN});
  const std::string free_space = free_space_text(rt);
  rt.screen.say_in(18, CENTER(free_space), free_space, {p.BLACK, p.CYAN});
  rt.screen.move_to(1, 0);

  const ColourPair label{p.RED, p.CYAN};
  const ColourPair value{p.BLUE, p.CYAN};
  rt.screen.say_in(19, 6, "    Database:", label);
  rt.screen.say_in(20, 6, " Index files:", label);
  rt.screen.say_in(21, 6, "Tot. entries:", label);
  rt.screen.say_in(22, 6, " Last update:", label);
  rt.screen.say_in(23, 6, "Today's date:", label);
  rt.screen.say_in(19, 49, "         Color:         /B", label);
  rt.screen.say_in(20, 49, "         Sound:         /S", label);
  rt.screen.say_in(21, 49, "       Flicker:         /F", label);
  rt.screen.say_in(22, 49, "         Mouse:           ", label);

  const std::string& drive = rt.pub.DRIVE;
  rt.screen.say_in(19, 20, drive + "MOVIE.DAT", value);
  rt.screen.say_in(20, 20, drive + "MOVIE.D1X - " + drive + "MOVIE.D4X", value);
  rt.screen.say_in(21, 20, thousands_picture(rt.work.live_count()), value);
  rt.screen.say_in(22, 20, mdy(rt.work.last_update()), value);
  rt.screen.say_in(23, 20, mdy(rt.platform.clock->today()), value);
  rt.screen.say_in(19, 65, on_off(rt.pub.COLAR), value);
  rt.screen.say_in(20, 65, on_off(rt.pub.WHOOSH), value);
  rt.screen.say_in(21, 65, on_off(rt.pub.FLICKER), value);
  rt.screen.say_in(22, 65, on_off(ISMOUSE(rt) && MRESET(rt) != 0), value);

  use_colour(rt, {p.WHITE, p.BLUE});
}

}  // namespace reelix
