#include "reports/sort_order.h"

#include <string>
#include <vector>

#include "devices/sound.h"
#include "operations/empty_notice.h"
#include "services/catalogue.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/colour.h"
#include "toolkit/menu.h"
#include "toolkit/pad.h"
#include "toolkit/pause.h"

namespace reelix {

int SORTINDX(Runtime& rt, int WHERE) {
  Proc guard(rt.procs, "SORTINDX");
  std::vector<std::string> CHC = {PADFUNC("Title", 12), PADFUNC("Tape ID", 12), PADFUNC("Type", 12),
                                  PADFUNC("Year", 12)};
  std::string VAL_KEY = "TIPY";
  rt.pub.START_NUM = 1;
  rt.pub.OPTION = 1;
  rt.screen.cursor_on(false);
  use_colour(rt, "&white/&blue,&white/&blue");
  const Palette& p = rt.pub.colours;
  DBMENU(rt, "Sorted By:", CHC, 4, p.BLUE, p.GREY, p.WHITE, p.PURPLE, 2, WHERE, VAL_KEY,
         rt.pub.START_NUM, "SORTBY", false, true);
  use_colour(rt, "&white/&blue,&white/&blue");
  rt.pub.START_NUM = rt.pub.OPTION.value_or(0);
  return rt.pub.START_NUM;
}

OpenCatalogue open_in_chosen_order(Runtime& rt, int WHERE, const char* FUNC) {
  rt.screen.cursor_on(false);
  OpenCatalogue catalogue(rt, true);
  WHOOSH(rt, "u");
  if (!entries_exist(rt, FUNC)) return {};
  const std::optional<int> XXXOPT = rt.pub.OPTION;
  const int XXXSNUM = rt.pub.START_NUM;
  const int DBORD = SORTINDX(rt, WHERE);
  rt.pub.OPTION = XXXOPT;
  rt.pub.START_NUM = XXXSNUM;
  if (DBORD == 0) return {};
  rt.work.set_order(static_cast<std::size_t>(DBORD));
  WHOOSH(rt, "d");
  WAITASEC(rt, 0.08);
  WHOOSH(rt, "u");
  return catalogue;
}

}  // namespace reelix
