#include "toolkit/popup_list.h"

#include <algorithm>

#include "devices/cursor.h"
#include "devices/sound.h"
#include "devices/video.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kSingleLine = '\xC4';
constexpr char kDarkShade = '\xB2';

std::string row_text(const RecordCursor& at, const ListRow& row, int width) {
  return PAD(row(at), width);
}

class PopupList {
 public:
  PopupList(Runtime& rt, const ListRow& expr, int start_row, int start_col, int end_row,
            int end_col, ColourCode rcol1, ColourCode rcol2, ColourCode ecol1, ColourCode ecol2,
            int poplen)
      : rt_(rt),
        expr_(expr),
        start_row_(start_row),
        start_col_(start_col),
        end_row_(end_row),
        end_col_(end_col),
        rcol1_(rcol1),
        rcol2_(rcol2),
        window_col_(Colour::standard_only({rcol1, rcol2})),
        highlight_col_(Colour::standard_only({ecol1, ecol2})),
        poplen_(poplen),
        rows_(end_row - start_row - 5),
        width_(end_col - start_col - 1),
        floor_(rt.work) {}

  // False for an empty table: nothing was drawn.
  bool open(const std::string& ttl, const std::string& popval);
  std::uint32_t run();

 private:
  void window_colour() { use_colour(rt_, window_col_); }
  void highlight_colour() { use_colour(rt_, highlight_col_); }
  int list_row(int highlight) const { return start_row_ + 2 + highlight; }
  int search_row() const { return end_row_ - 1; }
  void draw_frame(const std::string& ttl);
  // The entry `highlight` - 1 after FLOOR.
  RecordCursor entry_at(int highlight) const;
  void fill_page();
  void find_ceiling();
  void draw_row(int highlight);
  void redraw();
  void scroll(const char* direction);
  void type(int k);

  Runtime& rt_;
  const ListRow& expr_;
  const int start_row_, start_col_, end_row_, end_col_;
  const ColourCode rcol1_, rcol2_;
  // One pair each: the enhanced colour is left as it was.
  const Colour window_col_, highlight_col_;
  const int poplen_;
  const int rows_;   // NUM_DISP_R
  const int width_;  // WIDTH
  // The list's own place in the index: the work area's record pointer stays put.
  RecordCursor floor_;  // FLOOR
  std::uint32_t first_ = 0, last_ = 0, ceiling_ = 0;
  int filled_ = 0;     // CUR_DISP_R
  int highlight_ = 1;  // HIGHLIGHT
  std::string typed_;  // S_NAME
};

bool PopupList::open(const std::string& ttl, const std::string& popval) {
  if (!floor_.last()) {
    BEEP(rt_, 1);
    return false;
  }
  last_ = floor_.recno();
  floor_.first();
  first_ = floor_.recno();
  draw_frame(ttl);

  const std::string wanted = upper(popval);
  if (!trim(wanted).empty()) {
    RecordCursor sought = floor_;
    // Past the last title the list opens on the first.
    if (sought.seek(wanted, true) || sought.on_entry()) floor_ = sought;
  }
  window_colour();
  fill_page();
  highlight_ = 1;
  highlight_colour();
  draw_row(highlight_);
  typed_.clear();
  rt_.screen.say(search_row(), start_col_ + 2, PAD(typed_, poplen_));
  window_colour();
  return true;
}

void PopupList::draw_frame(const std::string& ttl) {
  const Palette& p = rt_.pub.colours;
  DWINDOW(rt_, {.rect = {start_row_, start_col_, end_row_, end_col_ + 1},
                .FRAME = 7,
                .colour = {rcol1_, rcol2_},
                .SHADOW = 2});
  rt_.screen.cursor_on(false);
  use_colour(rt_, Colour::standard_only({p.YELLOW, rcol2_}));
  rt_.screen.say(start_row_ + 1, start_col_ + 1, ttl);
  rt_.screen.say(end_row_ - 1, start_col_ + 2,
                 std::string(31, ' ') + kUpArrow + ',' + kDownArrow + ",PgUp/Dn or Input Title");
  highlight_colour();
  rt_.screen.say(end_row_ - 1, start_col_ + 2, std::string(30, ' '));
  window_colour();
  const std::string line(static_cast<std::size_t>(end_col_ - start_col_ - 1), kSingleLine);
  rt_.screen.say(start_row_ + 2, start_col_ + 1, line);
  rt_.screen.say(end_row_ - 2, start_col_ + 1, line);
  use_colour(rt_, {p.GREY, p.BLACK});
  for (int r = start_row_ + 2; r <= end_row_ - 2; ++r)
    rt_.screen.say(r, end_col_, std::string(1, kDarkShade));
  use_colour(rt_, {p.GRAY, p.CYAN});
  rt_.screen.say(start_row_ + 1, end_col_, std::string(1, kUpArrow));
  rt_.screen.say(end_row_ - 1, end_col_, std::string(1, kDownArrow));
}

RecordCursor PopupList::entry_at(int highlight) const {
  RecordCursor at = floor_;
  at.skip(highlight - 1);
  return at;
}

void PopupList::fill_page() {
  filled_ = FILL_BOX(rt_, expr_, start_row_ + 2, start_col_, end_row_ - 2, end_col_, floor_);
  find_ceiling();
}

void PopupList::find_ceiling() {
  ceiling_ = entry_at(filled_).recno();
}

// In the current colour: the record `highlight` - 1 after FLOOR on its list row.
void PopupList::draw_row(int highlight) {
  rt_.screen.say(list_row(highlight), start_col_ + 1, row_text(entry_at(highlight), expr_, width_));
}

void PopupList::redraw() {
  highlight_colour();
  rt_.screen.say(search_row(), start_col_ + 2, PAD(typed_, poplen_));
  draw_row(highlight_);
  window_colour();
}

// Moves the rows shown by one line; the row that comes into view is drawn by redraw().
void PopupList::scroll(const char* direction) {
  VSCROLL(rt_, start_row_ + 3, start_col_ + 1, end_row_ - 3, end_col_ - 1, 1, direction);
}

void PopupList::type(int k) {
  typed_.push_back(static_cast<char>(k));
  RecordCursor sought = floor_;
  if (sought.seek(upper(typed_))) {
    floor_ = sought;
    fill_page();
    highlight_ = 1;
  } else {
    BEEP(rt_, 2);
    typed_.pop_back();
  }
}

std::uint32_t PopupList::run() {
  for (;;) {
    const int k = rt_.keyboard.inkey();
    if (k == 0) {
      rt_.keyboard.idle();
      continue;
    }
    if (k != key::f1) {
      window_colour();
      draw_row(highlight_);
    }
    switch (k) {
      case key::f1:
        if (rt_.hooks.help) rt_.hooks.help(rt_, "POPUP", 0, "POPUP");
        window_colour();
        break;
      case key::home:
        highlight_ = 1;
        typed_.clear();
        break;
      case key::end:
        highlight_ = filled_;
        typed_.clear();
        break;
      case key::pgdn:
        if (ceiling_ != last_) {
          floor_.skip(rows_);
          fill_page();
          highlight_ = std::min(highlight_, filled_);
        }
        typed_.clear();
        break;
      case key::pgup:
        if (floor_.recno() != first_) {
          floor_.skip(-rows_);
          fill_page();
        }
        typed_.clear();
        break;
      case key::up:
        if (highlight_ > 1) {
          --highlight_;
        } else if (floor_.recno() != first_) {
          floor_.prev();
          scroll("d");
          filled_ = std::min(filled_ + 1, rows_);
          find_ceiling();
        }
        typed_.clear();
        break;
      case key::down:
        if (highlight_ < filled_) {
          ++highlight_;
        } else if (ceiling_ != last_) {
          floor_.next();
          scroll("u");
          find_ceiling();
        }
        typed_.clear();
        break;
      case key::ctrl_home:
      case key::ctrl_pgup:
        floor_.first();
        fill_page();
        highlight_ = 1;
        typed_.clear();
        break;
      case key::ctrl_end:
      case key::ctrl_pgdn:
        if (ceiling_ != last_) {
          floor_.last();
          floor_.skip(-(rows_ - 1));
          fill_page();
          ceiling_ = last_;
        }
        highlight_ = filled_;
        typed_.clear();
        break;
      case key::backspace:
        if (!typed_.empty()) typed_.pop_back();
        break;
      case key::left:
      case key::right:
        typed_.clear();
        break;
      case key::enter: {
        // The one move of the work area's pointer: onto the entry chosen.
        const std::uint32_t chosen = entry_at(highlight_).recno();
        rt_.work.go_to(chosen);
        return chosen;
      }
      case key::esc:
        return 0;
      default:
        // The page's upper half too: its accented letters begin titles.
        if (k >= 32 && k <= 255 && static_cast<int>(typed_.size()) < poplen_)
          type(k);
        else
          BEEP(rt_, 2);
        break;
    }
    redraw();
  }
}

}  // namespace

int FILL_BOX(Runtime& rt, const ListRow& EXPR, int START_ROW, int START_COL, int END_ROW,
             int END_COL, RecordCursor FLOOR) {
  const int width = END_COL - START_COL - 1;
  int filled = 0;
  bool on = FLOOR.on_entry();
  for (int row = START_ROW + 1; row < END_ROW; ++row) {
    if (!on) {
      rt.screen.say(row, START_COL + 1, std::string(static_cast<std::size_t>(width), ' '));
      continue;
    }
    rt.screen.say(row, START_COL + 1, row_text(FLOOR, EXPR, width));
    ++filled;
    on = FLOOR.next();
  }
  return filled;
}

std::uint32_t CLARION(Runtime& rt, const ListRow& EXPR, const std::string& TTL, int START_ROW,
                      int START_COL, int END_ROW, int END_COL, ColourCode RCOL1, ColourCode RCOL2,
                      ColourCode ECOL1, ColourCode ECOL2, bool POPENC, int POPLEN,
                      const std::string& POPVAL) {
  Proc guard(rt.procs, "CLARION");
  (void)POPENC;  // every caller seeks the typed text unchanged
  PopupList list(rt, EXPR, START_ROW, START_COL, END_ROW, END_COL, RCOL1, RCOL2, ECOL1, ECOL2,
                 POPLEN);
  if (!list.open(TTL, POPVAL)) return 0;
  const std::uint32_t chosen = list.run();
  rt.screen.cursor_on(true);
  return chosen;
}

}  // namespace reelix
