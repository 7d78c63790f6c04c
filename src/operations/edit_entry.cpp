/*
 * Repeats the record form on the looked-up record until ask_all_correct answers 1, holding the
 * catalogue guard throughout.
 */
#include "operations/edit_entry.h"

#include <string>

#include "entry/record_form.h"
#include "operations/entry_screen.h"
#include "operations/loan_notice.h"
#include "operations/title_lookup.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/linebar.h"

namespace reelix {

void EDT_INFO(Runtime& rt) {
  Proc guard(rt.procs, "EDT_INFO");
  const OpenCatalogue catalogue = GET_TITL(rt, "Edit");
  if (!catalogue) return;
  rt.screen.cursor_on(true);
  bool TAPE_INFO = true;
  LINEBAR(rt, "Edit Option");
  while (TAPE_INFO) {
    GET_INFO(rt, show_loan_line);
    rt.keyboard.flush();
    clear_question_line(rt);
    TAPE_INFO = ask_all_correct(rt) != 1;
  }
  // Tested only after the loop, so a record with a blank title survives a No answer and can still
  // be given one.
  remove_if_untitled(rt);
}

}  // namespace reelix
