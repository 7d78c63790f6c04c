#include "operations/title_lookup.h"

#include "devices/sound.h"
#include "operations/empty_notice.h"
#include "platform/key_codes.h"
#include "services/catalogue.h"
#include "services/hot_key_binding.h"
#include "services/hot_key_procs.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"
#include "toolkit/title_list.h"
#include "toolkit/window.h"

namespace reelix {

OpenCatalogue GET_TITL(Runtime& rt, const std::string& FUNC) {
  Proc guard(rt.procs, "GET_TITL");
  const Palette& p = rt.pub.colours;
  OpenCatalogue catalogue(rt, true);
  WHOOSH(rt, "u");
  if (!entries_exist(rt, FUNC)) return {};
  const std::size_t width = 30;
  std::string TITL(width, ' ');
  for (;;) {
    // The entry chosen in the F10 list, and its title as it went into the prompt.
    std::uint32_t chosen = 0;
    std::string chosen_title;
    rt.screen.cursor_on(true);
    DWINDOW(rt, {.rect = {8, 15, 10, 64},
                 .FRAME = 1,
                 .colour = {rt.pub.colours.BLACK, rt.pub.colours.CYAN},
                 .SHADOW = 2});
    rt.screen.say_in(10, 50, " F10 for List ", {p.BLUE, p.CYAN});
    use_colour(rt, {p.RED, p.CYAN});
    {
      // Esc and F10 are the prompt's for its read alone.
      const HotKeyBinding esc(rt.keyboard, {key::esc}, "BYEBYE", BYEBYE);
      const HotKeyBinding f10(rt.keyboard, {key::f(10)}, "POPDBF",
                              [&](Runtime& r, const std::string& /*caller*/, int /*line*/,
                                  const std::string& variable) {
                                if (const std::uint32_t recno = pick_title(r, variable)) {
                                  chosen = recno;
                                  chosen_title = r.work.read_field("TITLE");
                                }
                              });
      rt.screen.say(9, 20, "Title : ");
      rt.forms.get(rt, 9, 28, TITL, "TITL", std::string(width, 'X'));
      use_colour(rt, {p.BLUE, p.CYAN});
      rt.forms.read(rt);
    }
    // A choice from the list is that entry, whichever others share its title, as long
    // as the prompt still holds what the choice put there. An entry without a title
    // (an older version's cut-off add left such ones) is reached this way only.
    const bool picked = chosen != 0 && TITL == chosen_title;
    if (!picked && trim(TITL).empty()) return {};
    if (!trim(TITL).empty()) rt.keyboard.set_function_key_text(3, trim(TITL));
    if (picked) {
      rt.work.go_to(chosen);
      return catalogue;
    }
    // The whole input, trailing blanks and all: a title's first letters find nothing.
    rt.work.seek(upper(TITL));
    if (!rt.work.eof()) return catalogue;
    TITL = std::string(width, ' ');
    BEEP(rt, 1);
  }
}

}  // namespace reelix
