/*
 * Edits the two user-defined type names in the public variables themselves, saves them and
 * repaints their list entries. MODTYPE pads both names, queues an input on each, runs one read
 * over the pair, left-aligns the results and writes the file before it redraws. GETTYPE takes the
 * names from the same variables once its list closes.
 */
#include "entry/labels.h"

#include "entry/field_checks.h"
#include "services/catalogue.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/memvar_file.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/pad.h"

namespace reelix {

namespace {

constexpr int kLabelWidth = static_cast<int>(label_length);

void pad_to_width(std::string& name) {
  if (name.size() < label_length) name.resize(label_length, ' ');
}

// The entry again, and its hot letter (the first non-blank character) over it.
void redraw_entry(Runtime& rt, int row, int col, const std::string& entry, const Colour& text,
                  const Colour& hot) {
  use_colour(rt, text);
  rt.screen.say(row, col, entry);
  const std::size_t where = entry.find_first_not_of(' ');
  // An entry of blanks has no hot letter, and substr at npos would throw.
  if (where == std::string::npos) return;
  use_colour(rt, hot);
  // With two leading blanks and col 50, the letter is drawn again at column 52.
  rt.screen.say(row, col + static_cast<int>(where), entry.substr(where, 1));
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

  const Colour text{FCOL, BCOL};
  const Colour hot{WCOL, BCOL};
  use_colour(rt, {{FCOL, BCOL}, {BCOL, FCOL}});
  rt.forms.get(rt, GROW, GCOL + 1, one, "USR_DEF1", "!XXXXXXXXX",
               [&one](Runtime& r) { return NOLEN(r, one); });
  rt.forms.get(rt, GROW + 1, GCOL + 1, two, "USR_DEF2", "!XXXXXXXXX",
               [&two](Runtime& r) { return NOLEN(r, two); });
  rt.forms.read(rt);

  // A name typed with leading blanks moves to the left.
  one = PAD(trim(one), kLabelWidth);
  two = PAD(trim(two), kLabelWidth);
  // Both names are already trimmed and padded here, so the file gets what the variables hold.
  write_user_labels(dos_path(rt, "REELIX.SYS", "SAVE"), one, two, rt.work.fault_plan());

  redraw_entry(rt, GROW, GCOL, PADFUNC(trim(one), LENPAD, ADD_TWO), text, hot);
  redraw_entry(rt, GROW + 1, GCOL, PADFUNC(trim(two), LENPAD, ADD_TWO), text, hot);
  use_colour(rt, text);
  rt.screen.cursor_on(false);
}

}  // namespace reelix
