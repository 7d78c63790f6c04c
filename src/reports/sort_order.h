// SORTINDX: the "Sorted By:" menu of the two listings (title, tape ID, type, year),
// always opening on "Title". It overwrites the publics OPTION and START_NUM, which its
// callers save before the call and put back after it.
#pragma once

#include "services/catalogue.h"

namespace reelix {

struct Runtime;

// WHERE: the menu's position code (11149 for the screen listing, 11249 for the printed
// one). The chosen index order 1 to 4, or 0 after Esc or the right button.
int SORTINDX(Runtime& rt, int WHERE);

// How both listings begin: the catalogue opened with its indexes, the notice when it
// is empty, the order menu (OPTION and START_NUM kept for the caller) and the order
// chosen made the controlling one; the caller holds the catalogue it gives. Empty, with
// the table closed, when there is nothing to list or the menu was left; FUNC is the
// notice's word ("List", "Print").
OpenCatalogue open_in_chosen_order(Runtime& rt, int WHERE, const char* FUNC);

}  // namespace reelix
