#include "startup/main_loop.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "operations/add_entry.h"
#include "operations/delete_entry.h"
#include "operations/edit_entry.h"
#include "operations/view_entry.h"
#include "reports/listing.h"
#include "reports/printed_listing.h"
#include "reports/search.h"
#include "services/catalogue.h"
#include "services/long_work.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "startup/status_box.h"
#include "toolkit/current_colour.h"
#include "toolkit/menu.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

const std::vector<std::string> kChoices = {
    "View an entry", "Add an entry",  "Edit an entry",     "Delete an entry", "Search entries",
    "List entries",  "Print entries", "Re-Index database", "Quit to DOS",
};
constexpr int kQuit = 9;

void reindex(Runtime& rt) {
  const Palette& p = rt.pub.colours;
  WHOOSH(rt, "u");
  DWINDOW(rt, {.rect = {8, 20, 10, 58}, .FRAME = 1, .colour = {p.BLACK, p.CYAN}, .SHADOW = 2});
  rt.screen.cursor_on(false);
  rt.screen.say_in(9, 29, " Re-Indexing database ", {p.BLUE | p.BLINK, p.CYAN});
  present_now(rt);  // the window stays in view while the indexes are built
  const OpenCatalogue catalogue(rt, false);
  INDX(rt);
}

// What choices 1 to 8 run, in menu order. Each opens the catalogue itself; the loop
// closes it afterwards. An empty entry is an operation the program does not have yet,
// and its choice comes straight back to the menu.
using Operation = void (*)(Runtime&);
constexpr std::array<Operation, kQuit - 1> kOperations = {
    DSP_INFO,  // 1 View an entry
    ADD_INFO,  // 2 Add an entry
    EDT_INFO,  // 3 Edit an entry
    DEL_INFO,  // 4 Delete an entry
    LOC_INFO,  // 5 Search entries
    LST_INFO,  // 6 List entries
    PRT_INFO,  // 7 Print entries
    reindex,   // 8 Re-Index database
};

}  // namespace

void main_menu_loop(Runtime& rt, const ScreenImage& DOS_SCRN) {
  bool MOVIE = true;
  bool ONCETHRU = true;
  const Palette& p = rt.pub.colours;
  while (MOVIE) {
    rt.forms.clear();
    const std::string MENU_TITLE = "Main Menu";
    const int LONGEST = 20;
    std::vector<std::string> CHC;
    std::string VAL_KEY;
    for (const std::string& choice : kChoices) {
      VAL_KEY.push_back(choice[0]);
      CHC.push_back(PADFUNC(choice, LONGEST));
    }
    rt.screen.cursor_on(false);
    use_colour(rt, {p.WHITE, p.BLUE});
    STATBOX(rt);
    WHOOSH(rt, ONCETHRU ? "u" : "d");
    ONCETHRU = false;
    // The main menu's answer is the one OPTION keeps after the menu.
    rt.pub.OPTION = DBMENU(rt, MENU_TITLE, CHC, VAL_KEY, MenuLook::blue_on_grey(p),
                           {.WINDPOS = Placement::centred(),
                            .STRTNO = rt.pub.START_NUM,
                            .HLPINF = "",
                            .TAB = false,
                            .ESC_ABORT = false})
                        .item;
    use_colour(rt, {p.WHITE, p.BLUE});
    const int OPTION = rt.pub.OPTION.value_or(kQuit);
    rt.pub.START_NUM = OPTION;
    if (OPTION == kQuit) {
      MOVIE = false;
    } else if (OPTION >= 1 && OPTION < kQuit) {
      if (Operation run = kOperations[static_cast<std::size_t>(OPTION - 1)]) run(rt);
    }
    rt.screen.cursor_on(false);
    rt.work.close();
  }
  rt.work.close_all();
  rt.screen.cursor_on(true);
  rt.screen.restore(DOS_SCRN);
  rt.screen.set_colour(rt.pub.DOSCOLOR);
  rt.screen.move_to(rt.pub.DOS_ROW, rt.pub.DOS_COL);
  throw ProgramEnd{0, false};
}

}  // namespace reelix
