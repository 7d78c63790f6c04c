// CLARION: the scrolling list of the table's records in the controlling order, opened
// on a value, with paging, a one-line scroll, and search as you type in the index.
// The list reads through a record cursor of its own, row by row as they are drawn, so
// a key costs the same on any size of table and the work area's record pointer moves
// only onto the entry chosen. FILL_BOX draws one page of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/colour.h"
#include "storage/work/record_cursor.h"

namespace reelix {

struct Runtime;

// A list row: the text of the record the cursor stands on, read from the table when
// the row is drawn (PAD cuts or fills it to the list's width).
using ListRow = std::function<std::string(const RecordCursor&)>;

// EXPR gives the row text, called on each record shown; the window's right frame is at
// END_COL + 1, END_COL holds the scroll bar. RCOL1/2 are the window's colour codes
// (foreground, background), ECOL1/2 the highlight's. The search text is sought as typed,
// in upper case, and is at most POPLEN long. Returns the chosen record's number (the
// work area's pointer is moved onto it), or 0 after Esc (the pointer where it was) or
// for an empty table (a beep, nothing drawn).
std::uint32_t CLARION(Runtime& rt, const ListRow& EXPR, const std::string& TTL, int START_ROW,
                      int START_COL, int END_ROW, int END_COL, ColourCode RCOL1, ColourCode RCOL2,
                      ColourCode ECOL1, ColourCode ECOL2, bool POPENC, int POPLEN,
                      const std::string& POPVAL);

// Rows START_ROW + 1 .. END_ROW - 1, columns START_COL + 1 .. END_COL - 1, in the current
// colour, from the entry FLOOR on in its index; rows past the index's end are blanked.
// Returns the number of rows filled.
int FILL_BOX(Runtime& rt, const ListRow& EXPR, int START_ROW, int START_COL, int END_ROW,
             int END_COL, RecordCursor FLOOR);

}  // namespace reelix
