// LOTUS: the two-choice bar. Draws both answers on one row, lets keys, hot letters and
// the mouse move the highlight, and returns 1 or 2 once Enter or a left click confirms,
// or 0 when CANCL allows Esc and a right click to cancel. Keys typed before the call
// are thrown away; the cursor is given back as found, STDCOL is left current.
#pragma once

#include <string>

#include "services/colour.h"

namespace reelix {

struct Runtime;

// STDCOL colours the choice not highlighted, ENHCOL the highlighted one; LOTUSOPT is
// the choice highlighted at first; INPUT_VAR is the F1 help topic.
int LOTUS(Runtime& rt, bool CANCL, const std::string& ARG1, const std::string& ARG2,
          ColourPair STDCOL, ColourPair ENHCOL, int ROW, int COL1, int COL2, int LOTUSOPT,
          const std::string& INPUT_VAR);

}  // namespace reelix
