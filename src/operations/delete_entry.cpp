/*
 * Puts a Yes/No question between two shared helpers: show_looked_up returns the guard that keeps
 * the catalogue open, and remove_record then works on the record that lookup left current.
 */
#include "operations/delete_entry.h"

#include "operations/entry_screen.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/choice_bar.h"
#include "toolkit/current_colour.h"

namespace reelix {

void DEL_INFO(Runtime& rt) {
  Proc guard(rt.procs, "DEL_INFO");
  const OpenCatalogue catalogue = show_looked_up(rt, "Delete");
  if (!catalogue) return;
  clear_question_line(rt);
  say_question(rt, 19, "Do you wish to delete this entry ? ");
  const Palette& p = rt.pub.colours;
  // The question's 35 characters run from column 19 to 53, so column 54 stays blank before the bar
  // at 55.
  const int DBORD = LOTUS(rt, {.CANCL = true,
                               .ARG1 = "  No ",
                               .ARG2 = " Yes ",
                               .STDCOL = {p.WHITE, p.BLUE},
                               .ENHCOL = {p.BLUE, p.GREY},
                               .ROW = 22,
                               .COL1 = 55,
                               .COL2 = 62,
                               .LOTUSOPT = 1,
                               .INPUT_VAR = "DELREC"});
  // Yes stands second here, unlike in ask_all_correct, so 2 confirms.
  if (DBORD == 2) {
    rt.screen.cursor_on(false);
    show_deleted_mark(rt);
    // The question stays on its line while the table is packed.
    remove_record(rt);
  }
  rt.screen.cursor_on(true);
}

}  // namespace reelix
