// DBMENU: the vertical pick list. Draws a framed window with an optional heading, one
// row per item with its hot letter marked, and a bar on STRTNO; then follows keys and
// the mouse until an item is chosen (rt.pub.OPTION = its number) or, with ESC_ABORT,
// Esc leaves with OPTION = 0. The window stays on the screen.
#pragma once

#include <string>
#include <vector>

namespace reelix {

struct Runtime;

// CHC: items of equal length; VAL_KEY: one upper-case hot letter per item. In a menu of
// exactly 17 items F10 edits the two user labels, rewriting items 15 and 16 and their
// hot letters. HLPINF empty: the F1 topic comes from the highlighted item. TAB: Tab,
// Ctrl+Enter and Shift+Tab also choose and set rt.pub.TABBED (1, -1, -1).
// Throws RuntimeFault for no items, a start item out of range or an unknown WINDPOS.
void DBMENU(Runtime& rt, const std::string& HEADER, std::vector<std::string>& CHC, int FRAME,
            const std::string& FORE, const std::string& BACK, const std::string& HFORE,
            const std::string& HBACK, int SHADOW, int WINDPOS, std::string& VAL_KEY, int STRTNO,
            const std::string& HLPINF, bool TAB = false, bool ESC_ABORT = false);

}  // namespace reelix
