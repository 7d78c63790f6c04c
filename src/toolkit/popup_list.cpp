#include "toolkit/popup_list.h"

#include <algorithm>

#include "devices/cursor.h"
#include "devices/sound.h"
#include "devices/video.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kSingleLine = '\xC4';
constexpr char kDarkShade = '\xB2';

// Puts the pointer back on `floor` after `steps` skips forward from it. Skipping back
// keeps the index position the work area holds; going to the record by number would
// make the next skip look it up in the index again.
void back_to(Runtime& rt, std::uint32_t floor, std::int64_t steps) {
  if (steps > 0) rt.work.skip(-steps);
  if (rt.work.recno() != floor || rt.work.eof()) rt.work.go_to(floor);
}

std::string row_text(Runtime& rt, const ListRow& row, int width) {
  return PAD(row(rt), width);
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
        width_(end_col - start_col - 1) {}

  // False for an empty table: nothing was drawn.
  bool open(const std::string& ttl, const std::string& popval);
  std::uint32_t run();

 private:
  void window_colour() { use_colour(rt_, window_col_); }
  void highlight_colour() { use_colour(rt_, highlight_col_); }
  int list_row(int highlight) const { return start_row_ + 2 + highlight; }
  int search_row() const { return end_row_ - 1; }
  void draw_frame(const std::string& ttl);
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
  std::uint32_t first_ = 0, last_ = 0, floor_ = 0, ceiling_ = 0;
  int filled_ = 0;     // CUR_DISP_R
  int highlight_ = 1;  // HIGHLIGHT
  std::string typed_;  // S_NAME
};

bool PopupList::open(const std::string& ttl, const std::string& popval) {
  rt_.work.go_bottom();
  last_ = rt_.work.recno();
  rt_.work.go_top();
  first_ = rt_.work.recno();
  if (rt_.work.eof()) {
    BEEP(rt_, 1);
    return false;
  }
  draw_frame(ttl);

  const std::string wanted = upper(popval);
  if (!trim(wanted).empty()) {
    rt_.work.seek(wanted, true);
    if (rt_.work.eof()) rt_.work.go_top();
  }
  floor_ = rt_.work.recno();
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

void PopupList::fill_page() {
  filled_ = FILL_BOX(rt_, expr_, start_row_ + 2, start_col_, end_row_ - 2, end_col_, floor_);
  find_ceiling();
}

void PopupList::find_ceiling() {
  rt_.work.skip(filled_ - 1);
  ceiling_ = rt_.work.recno();
  back_to(rt_, floor_, filled_ - 1);
}

// In the current colour: the record `highlight` - 1 after FLOOR on its list row.
void PopupList::draw_row(int highlight) {
  rt_.work.skip(highlight - 1);
  rt_.screen.say(list_row(highlight), start_col_ + 1, row_text(rt_, expr_, width_));
  back_to(rt_, floor_, highlight - 1);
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
  if (rt_.work.seek(upper(typed_))) {
    floor_ = rt_.work.recno();
    fill_page();
    highlight_ = 1;
  } else {
    BEEP(rt_, 2);
    rt_.work.go_to(floor_);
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
          rt_.work.skip(rows_);
          floor_ = rt_.work.recno();
          fill_page();
          highlight_ = std::min(highlight_, filled_);
        }
        typed_.clear();
        break;
      case key::pgup:
        if (floor_ != first_) {
          rt_.work.skip(-rows_);
          floor_ = rt_.work.recno();
          fill_page();
        }
        typed_.clear();
        break;
      case key::up:
        if (highlight_ > 1) {
          --highlight_;
        } else if (floor_ != first_) {
          rt_.work.skip(-1);
          floor_ = rt_.work.recno();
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
          rt_.work.skip(1);
          floor_ = rt_.work.recno();
          scroll("u");
          find_ceiling();
        }
        typed_.clear();
        break;
      case key::ctrl_home:
      case key::ctrl_pgup:
        rt_.work.go_top();
        floor_ = rt_.work.recno();
        fill_page();
        highlight_ = 1;
        typed_.clear();
        break;
      case key::ctrl_end:
      case key::ctrl_pgdn:
        if (ceiling_ != last_) {
          rt_.work.go_bottom();
          rt_.work.skip(-(rows_ - 1));
          floor_ = rt_.work.recno();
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
      case key::enter:
        rt_.work.skip(highlight_ - 1);
        return rt_.work.recno();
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
             int END_COL, std::uint32_t FLOOR) {
  const int width = END_COL - START_COL - 1;
  int filled = 0;
  for (int row = START_ROW + 1; row < END_ROW; ++row) {
    if (rt.work.eof()) {
      rt.screen.say(row, START_COL + 1, std::string(static_cast<std::size_t>(width), ' '));
      continue;
    }
    rt.screen.say(row, START_COL + 1, row_text(rt, EXPR, width));
    ++filled;
    rt.work.skip(1);
  }
  back_to(rt, FLOOR, filled);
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
