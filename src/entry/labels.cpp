/*
 * Lets the user retype two names held in the runtime's shared strings USR_DEF1 and USR_DEF2, saves
 * them and repaints both entries. The reads are handed those strings themselves, so the later
 * steps work on what was typed. Saving comes before repainting, and both use the names after they
 * are trimmed and padded again.
 */
#include "entry/labels.h"

#include "entry/field_checks.h"
#include "services/catalogue.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/memvar_file.h"
#include "storage/text.h"
#include "toolkit/canvas.h"
#include "toolkit/current_colour.h"
#include "toolkit/pad.h"

namespace reelix {

namespace {

constexpr int kLabelWidth = static_cast<int>(label_length);

// Only lengthens: a name already at or over the label width is left as it is.
void pad_to_width(std::string& name) {
  if (name.size() < label_length) name.resize(label_length, ' ');
}

// The entry again, and its hot letter (the first non-blank character) over it.
struct EntryColours {
  ColourPair text;
  ColourPair hot;
};

// The whole entry goes down first, since the hot letter is painted over one of its cells. With "
// War" at column 50, the W is repainted at column 52. A blank entry has to return early: substr
// from npos would throw.
void redraw_entry(Canvas& canvas, int row, int col, const std::string& entry,
                  const EntryColours& colours) {
  canvas.text(row, col, entry, colours.text);
  const std::size_t where = entry.find_first_not_of(' ');
  if (where == std::string::npos) return;
  canvas.text(row, col + static_cast<int>(where), entry.substr(where, 1), colours.hot);
}

}  // namespace

void MODTYPE(Runtime& rt, int GROW, int GCOL, ColourCode FCOL, ColourCode BCOL, ColourCode WCOL,
             int LENPAD, bool ADD_TWO) {
  Proc guard(rt.procs, "MODTYPE");
  rt.screen.cursor_on(true);
  std::string& one = rt.pub.USR_DEF1;
  std::string& two = rt.pub.USR_DEF2;
  pad_to_width(one);
  pad_to_width(two);

  const EntryColours colours{.text = {FCOL, BCOL}, .hot = {WCOL, BCOL}};
  use_colour(rt, {{FCOL, BCOL}, {BCOL, FCOL}});
  rt.forms.get(rt, {GROW, GCOL + 1}, one, "USR_DEF1", "!XXXXXXXXX",
               [&one](Runtime& r) { return NOLEN(r, one); });
  rt.forms.get(rt, {GROW + 1, GCOL + 1}, two, "USR_DEF2", "!XXXXXXXXX",
               [&two](Runtime& r) { return NOLEN(r, two); });
  rt.forms.read(rt);

  // A name typed with leading blanks moves to the left.
  one = PAD(trim(one), kLabelWidth);
  two = PAD(trim(two), kLabelWidth);
  write_user_labels(dos_path(rt, "REELIX.SYS", "SAVE"), one, two, rt.work.fault_plan());

  Canvas canvas(rt.screen.video());
  const std::string second = PADFUNC(trim(two), LENPAD, ADD_TWO);
  redraw_entry(canvas, GROW, GCOL, PADFUNC(trim(one), LENPAD, ADD_TWO), colours);
  redraw_entry(canvas, GROW + 1, GCOL, second, colours);
  // The cursor is left, hidden, after the last character written: the hot letter.
  const std::size_t hot_at = second.find_first_not_of(' ');
  // For "  War" this is GCOL + 3; a blank second name gives the column after its full width.
  rt.screen.move_to(
      GROW + 1, GCOL + static_cast<int>(hot_at == std::string::npos ? second.size() : hot_at + 1));
  use_colour(rt, Colour(colours.text));
  rt.screen.cursor_on(false);
}

}  // namespace reelix
