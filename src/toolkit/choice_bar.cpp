#include "toolkit/choice_bar.h"

#include "devices/cursor.h"
#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/mouse_buttons.h"

namespace reelix {

namespace {

// The hot letter of a choice is its first character after the leading blanks; 0 when
// the choice is all blanks.
int hot_letter(const std::string& choice) {
  std::string s = ltrim(choice);
  return s.empty() ? 0 : static_cast<unsigned char>(s.front());
}

bool is_hot(int key, int letter) {
  if (letter == 0 || key <= 0 || key > 255) return false;
  const std::string k(1, static_cast<char>(key));
  const std::string l(1, static_cast<char>(letter));
  return k == upper(l) || k == lower(l);
}

}  // namespace

int LOTUS(Runtime& rt, bool CANCL, const std::string& ARG1, const std::string& ARG2,
          const std::string& STDCOL, const std::string& ENHCOL, int ROW, int COL1, int COL2,
          int LOTUSOPT, const std::string& INPUT_VAR) {
  Proc guard(rt.procs, "LOTUS");
  const double cursor = SAVECURS(rt);
  const int hot1 = hot_letter(ARG1);
  const int hot2 = hot_letter(ARG2);
  const Locals colours{{"STDCOL", STDCOL}, {"ENHCOL", ENHCOL}};
  int chosen = LOTUSOPT == 2 ? 2 : 1;

  auto draw = [&] {
    use_colour(rt, chosen == 1 ? "&enhcol,&enhcol" : "&stdcol,&stdcol", colours);
    rt.screen.say(ROW, COL1, ARG1);
    use_colour(rt, chosen == 2 ? "&enhcol,&enhcol" : "&stdcol,&stdcol", colours);
    rt.screen.say(ROW, COL2, ARG2);
    use_colour(rt, "&stdcol,&stdcol", colours);
  };

  rt.screen.cursor_on(false);
  draw();

  const bool mouse = ISMOUSE(rt) && MRESET(rt) != 0;
  rt.pub.MOUSE = mouse;
  int pointer_col = COL1;
  if (mouse) {
    MAREA(rt, ROW, COL1, ROW, COL2 + static_cast<int>(ARG2.size()));
    MTOPOS(rt, ROW, COL1);
  }
  rt.keyboard.flush();

  ButtonState before;
  int result = -1;
  while (result < 0) {
    ButtonState now;
    const int previous_col = pointer_col;
    if (mouse) {
      pointer_col = MCOL(rt);
      now.left = MLEFT(rt);
      now.right = MRIGHT(rt);
    }
    const int k = rt.keyboard.inkey();
    const ButtonEdges edge = button_edges(before, now);
    before = now;

    bool acted = true;
    if (k == key::f1 || edge.both_released) {
      if (rt.hooks.help) rt.hooks.help(rt, "LOTUS", 0, INPUT_VAR);
    } else if (is_hot(k, hot1)) {
      chosen = 1;
    } else if (is_hot(k, hot2)) {
      chosen = 2;
    } else if (k == key::esc || edge.right_released) {
      if (CANCL) result = 0;
    } else if (k == key::right || k == key::left || k == ' ') {
      chosen = 3 - chosen;
    } else if (k == key::enter || edge.left_released) {
      result = chosen;
    } else if (mouse && pointer_col != previous_col) {
      if (previous_col < COL2 && pointer_col >= COL2) chosen = 2;
      if (previous_col >= COL2 && pointer_col < COL2) chosen = 1;
    } else {
      acted = false;
    }
    if (result >= 0) break;
    draw();
    if (!acted) rt.keyboard.idle();
  }

  if (mouse) {
    MHIDE(rt);
    MRESET(rt);
  }
  RESTCURS(rt, cursor);
  return result;
}

}  // namespace reelix
