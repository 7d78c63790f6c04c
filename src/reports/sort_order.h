// SORTINDX: the "Sorted By:" menu of the two listings (title, tape ID, type, year),
// always opening on "Title". It overwrites the publics OPTION and START_NUM, which its
// callers save before the call and put back after it.
#pragma once

namespace reelix {

struct Runtime;

// WHERE: the menu's position code (11149 for the screen listing, 11249 for the printed
// one). The chosen index order 1 to 4, or 0 after Esc or the right button.
int SORTINDX(Runtime& rt, int WHERE);

}  // namespace reelix
