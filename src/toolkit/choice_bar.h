// LOTUS: the two-choice bar. Both answers on one row; keys, hot letters and the mouse
// move the highlight, Enter or a left click confirms, and CANCL lets Esc and a right
// click cancel. ChoiceBar is the widget, run by the modal loop; LOTUS the procedure
// over it, which throws away keys typed before it, gives the cursor back as found and
// leaves STDCOL current.
#pragma once

#include <string>

#include "services/colour_values.h"
#include "services/rect.h"
#include "toolkit/canvas.h"
#include "toolkit/modal_loop.h"

namespace reelix {

struct Runtime;

struct ChoiceBarSpec {
  bool CANCL = false;
  std::string ARG1, ARG2;  // the two choices, drawn as given
  ColourPair STDCOL;       // the choice not highlighted
  ColourPair ENHCOL;       // the highlighted one
  int ROW = 0;
  int COL1 = 0, COL2 = 0;  // where each choice starts on ROW
  int LOTUSOPT = 1;        // the choice highlighted at first: 2, or 1 for anything else
  std::string INPUT_VAR;   // the F1 help topic
};

class ChoiceBar {
 public:
  explicit ChoiceBar(ChoiceBarSpec spec);

  void draw(Canvas& canvas) const;
  Handled handle(const Event& event);
  std::string help_topic() const { return spec_.INPUT_VAR; }

  // The bar's row from the first choice to the end of the second: a click there confirms.
  Rect click_area() const;
  int highlighted() const { return chosen_; }
  // 1 or 2 once confirmed, 0 when cancelled; -1 while the bar is open.
  int answer() const { return result_; }

 private:
  const ChoiceBarSpec spec_;
  const int hot1_, hot2_;
  int chosen_;
  // Which side of COL2 the pointer is on, 0 when it is off the bar: crossing to the
  // other side highlights that choice, a move within one side changes nothing.
  int pointer_side_ = 1;
  int result_ = -1;
};

// 1 or 2, or 0 when cancelled.
int LOTUS(Runtime& rt, const ChoiceBarSpec& spec);

}  // namespace reelix
