#include "operations/add_entry.h"

#include "entry/record_form.h"
#include "operations/entry_screen.h"
#include "services/catalogue.h"
#include "services/procedures.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "toolkit/choice_bar.h"
#include "toolkit/linebar.h"

namespace reelix {

namespace {

// The program is ending (a hang-up, SIGTERM, a closed terminal) with the new record
// not confirmed: it goes as a blank title's would. Nothing is drawn, as the terminal
// may be gone; a failure here leaves the record marked, hidden until the next pack.
void drop_unconfirmed(Runtime& rt) noexcept {
  try {
    if (rt.work.is_open() && rt.work.deleted()) rt.work.pack();
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
    // The end already on its way is what the program does next.
  }
}

}  // namespace

void ADD_INFO(Runtime& rt) {
  Proc guard(rt.procs, "ADD_INFO");
  const OpenCatalogue catalogue(rt, true);
  const Palette& p = rt.pub.colours;
  LINEBAR(rt, "Add Option");
  rt.work.append_deleted_blank();
  rt.screen.cursor_on(true);
  try {
    bool TAPE_INFO = true;
    while (TAPE_INFO) {
      GET_INFO(rt);
      clear_question_line(rt);
      rt.keyboard.flush();
      if (ask_all_correct(rt) == 2) continue;         // the same record, with what it holds
      if (!remove_if_untitled(rt)) rt.work.recall();  // an entry from now on
      say_question(rt, 33, "Add another ? ");
      const int DBORD = LOTUS(rt, {.CANCL = false,
                                   .ARG1 = "  No ",
                                   .ARG2 = " Yes ",
                                   .STDCOL = {p.WHITE, p.BLUE},
                                   .ENHCOL = {p.BLUE, p.GREY},
                                   .ROW = 22,
                                   .COL1 = 48,
                                   .COL2 = 54,
                                   .LOTUSOPT = 1,
                                   .INPUT_VAR = "YESNO"});
      clear_question_line(rt);
      if (DBORD == 2)
        rt.work.append_deleted_blank();
      else
        TAPE_INFO = false;
    }
  } catch (const ProgramEnd&) {
    drop_unconfirmed(rt);
    throw;
  }
  rt.keyboard.flush();
}

}  // namespace reelix
