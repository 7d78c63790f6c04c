#include "toolkit/choice_bar.h"

#include "devices/cursor.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/input_step.h"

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
          ColourPair STDCOL, ColourPair ENHCOL, int ROW, int COL1, int COL2, int LOTUSOPT,
          const std::string& INPUT_VAR) {
  Proc guard(rt.procs, "LOTUS");
  const double cursor = SAVECURS(rt);
  const int hot1 = hot_letter(ARG1);
  const int hot2 = hot_letter(ARG2);
  int chosen = LOTUSOPT == 2 ? 2 : 1;

  auto draw = [&] {
    use_colour(rt, Colour(chosen == 1 ? ENHCOL : STDCOL));
    rt.screen.say(ROW, COL1, ARG1);
    use_colour(rt, Colour(chosen == 2 ? ENHCOL : STDCOL));
    rt.screen.say(ROW, COL2, ARG2);
    use_colour(rt, Colour(STDCOL));
  };

  rt.screen.cursor_on(false);
  draw();

  // The bar's row from the first choice to the end of the second: a click there confirms.
  InputStep input(rt, "LOTUS", Rect{ROW, COL1, ROW, COL2 + static_cast<int>(ARG2.size())});
  rt.pub.MOUSE = input.mouse();
  input.place_pointer(ROW, COL1);
  rt.keyboard.flush();

  // Which side of COL2 the pointer is on, 0 when it is off the bar: crossing to the
  // other side highlights that choice, a move within one side changes nothing.
  int pointer_side = 1;
  int result = -1;
  while (result < 0) {
    const InputPass in = input.next(INPUT_VAR);
    const int k = in.key;
    const int previous_side = pointer_side;
    if (input.mouse()) pointer_side = !in.over_items ? 0 : in.col < COL2 ? 1 : 2;

    bool acted = true;
    if (in.help) {
      // shown already; the choices are drawn again below
    } else if (is_hot(k, hot1)) {
      chosen = 1;
    } else if (is_hot(k, hot2)) {
      chosen = 2;
    } else if (k == key::esc || in.right_click) {
      if (CANCL) result = 0;
    } else if (k == key::right || k == key::left || k == ' ') {
      chosen = 3 - chosen;
    } else if (k == key::enter || in.click) {
      result = chosen;
    } else if (pointer_side != 0 && pointer_side != previous_side) {
      chosen = pointer_side;
    } else {
      acted = false;
    }
    if (result >= 0) break;
    draw();
    if (!acted) rt.keyboard.idle();
  }

  RESTCURS(rt, cursor);
  return result;
}

}  // namespace reelix
