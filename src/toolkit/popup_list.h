// CLARION: the scrolling list of the table's records in the controlling order, opened
// on a value, with paging, a one-line scroll, and search as you type in the index.
// The table's record pointer is the list's cursor: rows are read as they are drawn,
// so a key costs the same on any size of table. FILL_BOX draws one page of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/colour_values.h"

namespace reelix {

struct Runtime;

// A list row: the text of the record the pointer stands on, read from the table when
// the row is drawn (PAD cuts or fills it to the list's width).
using ListRow = std::function<std::string(Runtime&)>;

// EXPR gives the row text, called on each record shown; the window's right frame is at
// END_COL + 1, END_COL holds the scroll bar. RCOL1/2 are the window's colour codes
// (foreground, background), ECOL1/2 the highlight's. The search text is sought as typed,
// in upper case, and is at most POPLEN long. Returns the chosen record's number (the
// pointer stays on it), or 0 after Esc (the pointer on the first row's record) or for an
// empty table (a beep, nothing drawn).
std::uint32_t CLARION(Runtime& rt, const ListRow& EXPR, const std::string& TTL, int START_ROW,
                      int START_COL, int END_ROW, int END_COL, ColourCode RCOL1, ColourCode RCOL2,
                      ColourCode ECOL1, ColourCode ECOL2, bool POPENC, int POPLEN,
                      const std::string& POPVAL);

// Rows START_ROW + 1 .. END_ROW - 1, columns START_COL + 1 .. END_COL - 1, in the current
// colour, from record FLOOR (the pointer must stand on it) on in the controlling order;
// rows past the table's end are blanked. The pointer is back on FLOOR afterwards.
// Returns the number of rows filled.
int FILL_BOX(Runtime& rt, const ListRow& EXPR, int START_ROW, int START_COL, int END_ROW,
             int END_COL, std::uint32_t FLOOR);

}  // namespace reelix
