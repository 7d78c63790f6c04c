// The window the search and the screen listing show their rows in (rows 5 to 20 of a
// frame from row 2, column 4 to row 21, column 75), its page prompt and its last line.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

inline constexpr int kFirstResultRow = 5;
inline constexpr int kResultRowsEnd = 21;  // one past the last row of a page

// LINEBAR with the operation's name, the window with " Searching database " on its
// border, the column header at row 3 and the separator under it; leaves the rows'
// colour blue on grey current and the cursor off.
void draw_results_window(Runtime& rt, const std::string& option, const std::string& header);

// After a row at LC - 1: when the page is full and there is more to show, the prompt
// between pages. PAUSER becomes 'X' (more) or 'Q' (quit); false means stop showing.
// On more the rows are blanked and LC starts again at the first row.
bool page_break(Runtime& rt, int& LC, bool more_to_show, char& PAUSER);

// Row 23 cleared; unless the user quit, "Press any key to Return to Menu" and a key.
void finish_results(Runtime& rt, char PAUSER);

}  // namespace reelix
