// The pop-up record list: the table's records in an index order in a scrolling window,
// opened on a value, with paging, a one-line scroll and search as you type. PopupList
// is the widget (its state, draw, handle); CLARION runs it in the modal loop. Rows are
// read through a record cursor of the list's own as they are drawn, so a key costs the
// same on any size of table and the work area's record pointer moves only onto the
// entry chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/colour_values.h"
#include "services/publics.h"
#include "services/rect.h"
#include "storage/work/record_cursor.h"
#include "toolkit/canvas.h"
#include "toolkit/modal_loop.h"
#include "toolkit/window.h"

namespace reelix {

struct Runtime;
class WorkArea;

// A list row: the text of the record the cursor stands on, read from the table when
// the row is drawn (PAD cuts or fills it to the list's width).
using ListRow = std::function<std::string(const RecordCursor&)>;

// CLARION's arguments. The window is drawn at `window` (START_ROW, START_COL, END_ROW
// and the right frame at END_COL + 1); END_COL, the column left of the frame, holds the
// scroll bar. The typed text is sought as typed, in upper case, at most POPLEN long.
struct PopupSpec {
  ListRow EXPR;
  std::string TTL = {};  // the header line
  Rect window;
  ColourPair RCOL;  // the window's colours (RCOL1 on RCOL2)
  ColourPair ECOL;  // the highlight's and the search field's (ECOL1 on ECOL2)
  int POPLEN = 0;
  std::string POPVAL = {};  // the value the list opens on
};

// The list in the controlling order of `work`, opened on POPVAL; Enter chooses the
// highlighted entry, Esc nothing. `refuse` sounds the beep of its argument (2: a key
// that means nothing here, or a typed text no title begins with). Mouse events mean
// nothing to it.
class PopupList {
 public:
  PopupList(WorkArea& work, PopupSpec spec, const Palette& palette, ShadowLook shadow,
            std::function<void(int)> refuse);

  bool empty() const { return last_ == 0; }  // nothing to list: draw nothing
  void draw(Canvas& canvas) const;
  Handled handle(const Event& event);
  std::string help_topic() const { return "POPUP"; }
  // After Enter, the chosen record's number; 0 before and after Esc.
  std::uint32_t chosen() const { return chosen_; }

 private:
  int top() const { return spec_.window.top; }
  int left() const { return spec_.window.left; }
  int bottom() const { return spec_.window.bottom; }
  int bar_col() const { return spec_.window.right - 1; }
  int list_row(int highlight) const { return top() + 2 + highlight; }
  RecordCursor entry_at(int highlight) const;  // `highlight` - 1 after FLOOR
  void settle();                               // CUR_DISP_R and CEILING for the FLOOR set
  void type(int k);
  void navigate(int k);

  PopupSpec spec_;
  ColourPair header_, bar_, arrows_;
  ShadowLook shadow_;
  std::function<void(int)> refuse_;
  int rows_;            // NUM_DISP_R
  int width_;           // WIDTH
  RecordCursor floor_;  // FLOOR
  std::uint32_t first_ = 0, last_ = 0, ceiling_ = 0;
  int filled_ = 0;     // CUR_DISP_R
  int highlight_ = 1;  // HIGHLIGHT
  std::string typed_;  // S_NAME
  bool open_ = true;   // false once Enter or Esc took the bar off its row
  std::uint32_t chosen_ = 0;
};

// Runs the list: its window drawn with the cursor off, keys until Enter or Esc (the bar
// then drawn off its row), then the cursor on. Returns the chosen record's number, the work area's
// pointer moved onto it, or 0 after Esc (the pointer where it was) or for an empty table (a beep,
// nothing drawn). Colours and screen are the caller's to give back.
std::uint32_t CLARION(Runtime& rt, const PopupSpec& spec);

// The list rows inside `area` in `pair`, from the entry FLOOR on in its index; rows
// past the index's end are blanked. Returns the number of rows filled.
int FILL_BOX(Canvas& canvas, const ListRow& EXPR, const Rect& area, RecordCursor FLOOR,
             ColourPair pair);

}  // namespace reelix
