/*
 * Shows a window onto an index and lets the user page, scroll or type to an entry. The cursor
 * floor_ marks the entry on the top row and highlight_ counts rows from it, starting at 1.
 * Whatever moves floor_ must call settle() before filled_ or ceiling_ is used again. Comparing the
 * page's ends with first_ and last_ tells whether there is more to scroll to. CLARION runs the
 * list and moves the work area's pointer after the loop has ended.
 */
#include "toolkit/popup_list.h"

#include <algorithm>
#include <utility>

#include "devices/sound.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/pad.h"

namespace reelix {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kSingleLine = '\xC4';
constexpr char kDarkShade = '\xB2';
constexpr int kSearchFieldWidth = 30;

std::string row_text(const RecordCursor& at, const ListRow& row, int width) {
  return PAD(row(at), width);
}

}  // namespace

// rows_ and width_ have to agree with the area draw() passes to FILL_BOX: a window on rows 4 to 20
// lists on rows 7 to 17, which makes 11.
PopupList::PopupList(WorkArea& work, PopupSpec spec, const Palette& palette, ShadowLook shadow,
                     std::function<void(int)> refuse)
    : spec_(std::move(spec)),
      header_{palette.YELLOW, spec_.RCOL.back},
      bar_{palette.GREY, palette.BLACK},
      arrows_{palette.GRAY, palette.CYAN},
      shadow_(shadow),
      refuse_(std::move(refuse)),
      rows_(spec_.window.height() - 6),
      width_(spec_.window.width() - 3),
      floor_(work) {
  // Returning here leaves last_ at 0, which is what empty() reports.
  if (!floor_.last()) return;
  last_ = floor_.recno();
  floor_.first();
  first_ = floor_.recno();
  const std::string wanted = upper(spec_.POPVAL);
  if (!trim(wanted).empty()) {
    // The seek moves a copy, so floor_ still stands on the first entry if nothing suitable is
    // found.
    RecordCursor sought = floor_;
    // Past the last title the list opens on the first.
    if (sought.seek(wanted, true) || sought.on_entry()) floor_ = sought;
  }
  settle();
}

RecordCursor PopupList::entry_at(int highlight) const {
  RecordCursor at = floor_;
  at.skip(highlight - 1);
  return at;
}

// The floor itself is the 1, and skip() adds the steps it could make: with 11 rows and 3 entries
// after the floor, filled_ is 4.
void PopupList::settle() {
  RecordCursor ceiling = floor_;
  filled_ = 1 + static_cast<int>(ceiling.skip(rows_ - 1));
  ceiling_ = ceiling.recno();
}

void PopupList::draw(Canvas& canvas) const {
  const Rect& w = spec_.window;
  draw_window(canvas, {.rect = w, .FRAME = 7, .colour = spec_.RCOL, .SHADOW = 2}, shadow_);
  canvas.text(top() + 1, left() + 1, spec_.TTL, header_);
  // The 31 blanks keep the hint clear of the search field, 30 columns wide and drawn next over its
  // left part.
  canvas.text(bottom() - 1, left() + 2,
              std::string(31, ' ') + kUpArrow + ',' + kDownArrow + ",PgUp/Dn or Input Title",
              header_);
  canvas.text(bottom() - 1, left() + 2, std::string(kSearchFieldWidth, ' '), spec_.ECOL);
  const std::string line(static_cast<std::size_t>(bar_col() - left() - 1), kSingleLine);
  canvas.text(top() + 2, left() + 1, line, spec_.RCOL);
  canvas.text(bottom() - 2, left() + 1, line, spec_.RCOL);
  for (int r = top() + 2; r <= bottom() - 2; ++r)
    canvas.text(r, bar_col(), std::string(1, kDarkShade), bar_);
  canvas.text(top() + 1, bar_col(), std::string(1, kUpArrow), arrows_);
  canvas.text(bottom() - 1, bar_col(), std::string(1, kDownArrow), arrows_);

  FILL_BOX(canvas, spec_.EXPR, {top() + 3, left() + 1, bottom() - 3, bar_col() - 1}, floor_,
           spec_.RCOL);
  // The highlight is painted over the row FILL_BOX has just written, so once open_ is false that
  // row shows in the list's colours.
  if (open_)
    canvas.text(list_row(highlight_), left() + 1,
                row_text(entry_at(highlight_), spec_.EXPR, width_), spec_.ECOL);
  canvas.text(bottom() - 1, left() + 2, PAD(typed_, spec_.POPLEN), spec_.ECOL);
}

// A match becomes the top row with the highlight on it. A miss takes the character back, and as
// the seek ran on a copy the page stays put.
void PopupList::type(int k) {
  typed_.push_back(static_cast<char>(k));
  RecordCursor sought = floor_;
  if (sought.seek(upper(typed_))) {
    floor_ = sought;
    settle();
    highlight_ = 1;
  } else {
    refuse_(2);
    typed_.pop_back();
  }
}

Handled PopupList::handle(const Event& event) {
  const int k = event.key;
  if (k == 0) return Handled::nothing();  // the list takes no mouse input
  switch (k) {
    case key::enter:
      // Read before anything closes, as the record number is all that survives of the highlight.
      chosen_ = entry_at(highlight_).recno();
      open_ = false;
      return Handled::done();
    case key::esc:
      open_ = false;
      return Handled::done();
    case key::backspace:
      // Shortens the text without a new search; the list stays where it is.
      if (!typed_.empty()) typed_.pop_back();
      break;
    default:
      // The page's upper half too: its accented letters begin titles.
      if (k >= 32 && k <= 255 && static_cast<int>(typed_.size()) < spec_.POPLEN)
        type(k);
      else
        navigate(k);
      break;
  }
  return Handled::changed();
}

// The moves; each empties the typed text. Any other key beeps and changes nothing.
void PopupList::navigate(int k) {
  switch (k) {
    case key::home:
      highlight_ = 1;
      break;
    case key::end:
      highlight_ = filled_;
      break;
    case key::pgdn:
      // With 25 entries and 11 rows the floor goes from 1 to 12 to 23. That last page holds 3
      // entries, so a highlight on row 8 drops to 3.
      if (ceiling_ != last_) {
        floor_.skip(rows_);
        settle();
        highlight_ = std::min(highlight_, filled_);
      }
      break;
    case key::pgup:
      // No clamp is needed going back: an earlier floor has at least as many entries after it.
      if (floor_.recno() != first_) {
        floor_.skip(-rows_);
        settle();
      }
      break;
    case key::up:
      if (highlight_ > 1) {
        --highlight_;
      } else if (floor_.recno() != first_) {
        floor_.prev();
        settle();
      }
      break;
    case key::down:
      if (highlight_ < filled_) {
        ++highlight_;
      } else if (ceiling_ != last_) {
        // At the bottom row the page scrolls by one and the highlight stays on its row, now
        // showing the next entry.
        floor_.next();
        settle();
      }
      break;
    case key::ctrl_home:
    case key::ctrl_pgup:
      floor_.first();
      settle();
      highlight_ = 1;
      break;
    case key::ctrl_end:
    case key::ctrl_pgdn:
      // Going back rows_ - 1 from the end puts the last entry on the bottom row: floor 15 for 25
      // entries and 11 rows. A page already showing the last entry is not moved.
      if (ceiling_ != last_) {
        floor_.last();
        floor_.skip(-(rows_ - 1));
        settle();
      }
      highlight_ = filled_;
      break;
    case key::left:
    case key::right:
      break;
    default:
      refuse_(2);
      // Returns past the clear below, so a refused key does not cost the typed text.
      return;
  }
  typed_.clear();
}

// FLOOR is taken by value, so walking down the rows does not move the caller's cursor.
int FILL_BOX(Canvas& canvas, const ListRow& EXPR, const Rect& area, RecordCursor FLOOR,
             ColourPair pair) {
  int filled = 0;
  bool on = FLOOR.on_entry();
  for (int row = area.top; row <= area.bottom; ++row) {
    if (!on) {
      // Blanking covers what a fuller page left on these rows.
      canvas.text(row, area.left, std::string(static_cast<std::size_t>(area.width()), ' '), pair);
      continue;
    }
    canvas.text(row, area.left, row_text(FLOOR, EXPR, area.width()), pair);
    ++filled;
    on = FLOOR.next();
  }
  return filled;
}

std::uint32_t CLARION(Runtime& rt, const PopupSpec& spec) {
  Proc guard(rt.procs, "CLARION");
  PopupList list(rt.work, spec, rt.pub.colours, shadow_look(rt), [&rt](int n) { BEEP(rt, n); });
  if (list.empty()) {
    BEEP(rt, 1);
    return 0;
  }
  rt.screen.cursor_on(false);
  // The loop is a temporary, so the mouse is given back before the final drawing.
  ModalLoop(rt, "POPUP").run(list);
  Canvas canvas(rt.screen.video());
  // The modal loop ends without drawing, so this call is needed to show the closed state.
  list.draw(canvas);  // the bar off its row, as the list closes
  rt.screen.cursor_on(true);
  // The one move of the work area's pointer: onto the entry chosen.
  if (list.chosen() != 0) rt.work.go_to(list.chosen());
  return list.chosen();
}

}  // namespace reelix
