// DBMENU: the vertical pick list. A framed window with an optional heading, one row per
// item with its hot letter marked, and a bar on STRTNO; keys and the mouse move the bar
// until an item is chosen. Menu is the widget (its state, drawing and keys, run by the
// modal loop); DBMENU the procedure over it. The window stays on the screen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/colour_values.h"
#include "services/rect.h"
#include "toolkit/canvas.h"
#include "toolkit/menu_layout.h"
#include "toolkit/modal_loop.h"
#include "toolkit/window.h"

namespace reelix {

struct Palette;
struct Runtime;
class Menu;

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
  int STRTNO = 1;           // the item under the bar at first, 1 to n
  std::string HLPINF = {};  // the F1 topic; empty: from the highlighted item
  bool TAB = false;         // Tab, Ctrl+Enter and Shift+Tab also choose
  bool ESC_ABORT = false;
  // Given: "F10 Modify" shows on the bottom line, and F10 calls this with the menu
  // open; it may rename items (Menu::rename) before the menu goes on.
  std::function<void(Menu&)> F10 = {};
};

// How the menu was left.
enum class MenuExit { enter, click, tab, back_tab, escape };

struct MenuAnswer {
  std::optional<int> item;  // 1 to n; nothing when Esc left the menu (ESC_ABORT)
  MenuExit how = MenuExit::enter;

  // The record form's direction after a menu with TAB: 1 for Tab, -1 for Shift+Tab
  // and Ctrl+Enter, 0 when the menu was left otherwise.
  int TABBED() const;
};

class Menu {
 public:
  // CHC: items of equal length; VAL_KEY: one upper-case hot letter per item. Throws
  // RuntimeFault for no items, a start item out of range or a corner off the screen.
  Menu(const Runtime& rt, const std::string& HEADER, std::vector<std::string> CHC,
       std::string VAL_KEY, const MenuLook& look, const MenuOptions& options);

  void draw(Canvas& canvas) const;
  Handled handle(const Event& event);
  std::string help_topic() const;

  // Where a left click chooses: the item rows inside the frame.
  Rect click_area() const;
  // Where the pointer goes when the menu opens: the middle of the bar.
  Point first_pointer() const;
  // Item `item` (1 to n) reads `text` from now on, with `hot` its hot letter.
  void rename(int item, std::string text, char hot);

  const MenuLayout& layout() const { return m_; }
  const MenuLook& look() const { return look_; }
  ColourCode hot_colour() const { return wcol_; }
  int row_of(int item) const { return m_.STARTROW + item - 1; }
  int bar() const { return option_; }
  const MenuAnswer& answer() const { return answer_; }
  // F10 ended this pass of the modal loop: the caller's editor runs, then the loop again.
  bool wants_f10() const { return f10_pressed_; }
  void f10_done() { f10_pressed_ = false; }

 private:
  void draw_item(Canvas& canvas, int item) const;
  Handled move_bar(int item);

  const std::string header_;
  std::vector<std::string> chc_;
  std::string val_key_;
  const MenuLook look_;
  const std::string hlpinf_;
  const bool tab_;
  const bool esc_abort_;
  const bool f10_;
  const ColourCode wcol_;
  const ShadowLook shadow_;
  const ColourPair f10_caption_;
  const int n_;
  MenuLayout m_;
  int option_ = 1;
  bool f10_pressed_ = false;
  MenuAnswer answer_;
};

// Runs the menu in the modal loop and answers with the item chosen and how the menu was
// left. The cursor is hidden.
MenuAnswer DBMENU(Runtime& rt, const std::string& HEADER, const std::vector<std::string>& CHC,
                  const std::string& VAL_KEY, const MenuLook& look, const MenuOptions& options);

}  // namespace reelix
