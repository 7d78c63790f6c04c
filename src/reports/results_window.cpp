#include "reports/results_window.h"

#include "services/runtime.h"
#include "toolkit/colour.h"
#include "toolkit/key_wait.h"
#include "toolkit/linebar.h"
#include "toolkit/window.h"

namespace reelix {

void draw_results_window(Runtime& rt, const std::string& option, const std::string& header) {
  LINEBAR(rt, option);
  const Palette& p = rt.pub.colours;
  DWINDOW(rt, 2, 4, 21, 75, 1, p.RED, p.GREY, 2, "");
  rt.screen.cursor_on(false);
  use_colour(rt, {p.WHITE, p.RED});
  // Its trailing blanks make room for the progress.
  rt.screen.say(2, 24, " Searching database             ");
  use_colour(rt, {p.RED, p.GREY});
  rt.screen.say(3, 5, header);
  rt.screen.say(4, 4, "\xC3" + std::string(70, '\xC4') + "\xB4");
  use_colour(rt, {p.BLUE, p.GREY});
}

bool page_break(Runtime& rt, int& LC, bool more_to_show, char& PAUSER) {
  if (LC < kResultRowsEnd || !more_to_show) return true;
  const Palette& p = rt.pub.colours;
  use_colour(rt, {p.WHITE, p.BLUE});
  rt.screen.say(23, 17, "Press Q to Quit or any other key to view more");
  PAUSER = WATE(rt, 1) ? 'X' : 'Q';
  use_colour(rt, {p.BLUE, p.GREY});
  if (PAUSER == 'Q') return false;
  rt.screen.scroll(kFirstResultRow, 5, kResultRowsEnd - 1, 74, 0);
  LC = kFirstResultRow;
  return true;
}

void finish_results(Runtime& rt, char PAUSER) {
  const Palette& p = rt.pub.colours;
  use_colour(rt, {p.WHITE, p.BLUE});
  rt.screen.say(23, 1, std::string(78, ' '));
  if (PAUSER != 'Q') {
    rt.screen.say(23, 24, "Press any key to Return to Menu");
    WATE(rt, 0);
  }
}

}  // namespace reelix
