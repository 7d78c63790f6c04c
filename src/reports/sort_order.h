// SORTINDX: the "Sorted By:" menu of the two listings (title, tape ID, type, year),
// always opening on "Title"; it returns the order chosen and leaves the publics alone.
#pragma once

#include <optional>

#include "services/catalogue.h"
#include "toolkit/menu_layout.h"

namespace reelix {

struct Runtime;

// The menu's word for index order 1 to 4 ("Title", "Tape ID", "Type", "Year").
const char* order_name(std::size_t order);

// WHERE: the menu's top-left corner (row 11, column 49 for the screen listing, row 12
// for the printed one). The chosen index order 1 to 4; nothing after Esc or the right
// button.
std::optional<int> SORTINDX(Runtime& rt, Placement WHERE);

// How both listings begin: the catalogue opened with its indexes, the notice when it
// is empty, the order menu and the order chosen made the controlling one; the caller
// holds the catalogue it gives. Empty, with the table closed, when there is nothing to
// list or the menu was left; FUNC is the notice's word ("List", "Print").
OpenCatalogue open_in_chosen_order(Runtime& rt, Placement WHERE, const char* FUNC);

}  // namespace reelix
