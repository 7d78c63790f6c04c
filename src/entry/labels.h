// MODTYPE, the label editor: F10 in the types list reads the two user-defined type
// names in place over entries 15 and 16, saves them to REELIX.SYS at once and redraws
// the two entries with their hot letters. Records keep the type texts they hold.
#pragma once

#include "services/colour_values.h"

namespace reelix {

struct Runtime;

// GROW: row of entry 15; GCOL: the entries' first column; FCOL, BCOL, WCOL: colour
// codes of the entry text, background and hot letter; LENPAD and ADD_TWO: how PADFUNC
// centres the names. A failed write of REELIX.SYS is a fault; the old file stays.
void MODTYPE(Runtime& rt, int GROW, int GCOL, ColourCode FCOL, ColourCode BCOL, ColourCode WCOL,
             int LENPAD, bool ADD_TWO);

}  // namespace reelix
