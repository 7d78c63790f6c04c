// DBMENU: the vertical pick list. Draws a framed window with an optional heading, one
// row per item with its hot letter marked, and a bar on STRTNO; then follows keys and
// the mouse until an item is chosen, and returns its number; with ESC_ABORT, Esc (or
// the right button) returns nothing. The window stays on the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/colour.h"
#include "toolkit/menu_layout.h"

namespace reelix {

struct Palette;
struct Runtime;

// How a menu is drawn.
struct MenuLook {
  int FRAME = 4;
  ColourCode FORE, BACK;    // the items, and the window
  ColourCode HFORE, HBACK;  // the heading
  int SHADOW = 2;

  // Blue items on grey, the heading white on purple: the main menu and the menus of
  // the search and the listings.
  static MenuLook blue_on_grey(const Palette& p);
  // Black items on cyan, the heading white on blue: the record form's pick lists.
  static MenuLook black_on_cyan(const Palette& p);
};

// Where the menu goes and what it answers to.
struct MenuOptions {
  Placement WINDPOS = Placement::centred();
  int STRTNO = 1;      // the item under the bar at first, 1 to n
  std::string HLPINF;  // the F1 topic; empty: from the highlighted item
  bool TAB = false;    // Tab, Ctrl+Enter and Shift+Tab also choose, setting rt.pub.TABBED
  bool ESC_ABORT = false;
};

// CHC: items of equal length; VAL_KEY: one upper-case hot letter per item. In a menu of
// exactly 17 items F10 edits the two user labels, rewriting items 15 and 16 and their
// hot letters. TAB sets rt.pub.TABBED to 1 for Tab, -1 for Ctrl+Enter and Shift+Tab.
// Throws RuntimeFault for no items, a start item out of range or a corner off the screen.
std::optional<int> DBMENU(Runtime& rt, const std::string& HEADER, std::vector<std::string>& CHC,
                          std::string& VAL_KEY, const MenuLook& look, const MenuOptions& options);

}  // namespace reelix
