/*
 * The order menu and the shared opening steps of both listings. A menu item's 1-based number is
 * used directly as the index order, so the names, the hot keys and the catalogue's indexes must
 * keep one sequence.
 */
#include "reports/sort_order.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "operations/empty_notice.h"
#include "services/catalogue.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/menu.h"
#include "toolkit/pad.h"
#include "toolkit/pause.h"

namespace reelix {

namespace {
constexpr std::array<const char*, 4> kOrderNames = {"Title", "Tape ID", "Type", "Year"};
}  // namespace

const char* order_name(std::size_t order) {
  // Order 0 is refused before the subtraction could wrap round; order 4 reads element 3, "Year".
  if (order < 1 || order > kOrderNames.size()) throw std::out_of_range("no such index order");
  return kOrderNames.at(order - 1);
}

std::optional<int> SORTINDX(Runtime& rt, Placement WHERE) {
  Proc guard(rt.procs, "SORTINDX");
  std::vector<std::string> CHC(kOrderNames.size());
  std::transform(kOrderNames.begin(), kOrderNames.end(), CHC.begin(),
                 [](const char* name) { return PADFUNC(name, 12); });
  std::string VAL_KEY = "TIPY";
  rt.screen.cursor_on(false);
  const Palette& p = rt.pub.colours;
  const std::optional<int> chosen =
      DBMENU(rt, "Sorted By:", CHC, VAL_KEY, MenuLook::blue_on_grey(p),
             {.WINDPOS = WHERE, .STRTNO = 1, .HLPINF = "SORTBY", .TAB = false, .ESC_ABORT = true})
          .item;
  return chosen;
}

OpenCatalogue open_in_chosen_order(Runtime& rt, Placement WHERE, const char* FUNC) {
  rt.screen.cursor_on(false);
  // Either early return below destroys this holder, which closes the table; only the last return
  // hands it on.
  OpenCatalogue catalogue(rt, true);
  WHOOSH(rt, "u");
  if (!entries_exist(rt, FUNC)) return {};
  const std::optional<int> DBORD = SORTINDX(rt, WHERE);
  if (!DBORD) return {};
  rt.work.set_order(static_cast<std::size_t>(*DBORD));
  whoosh_down_up(rt);
  return catalogue;
}

}  // namespace reelix
