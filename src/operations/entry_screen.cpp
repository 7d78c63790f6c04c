/*
 * Holds the screen steps and the removal path that the record operations share. show_looked_up
 * chains the title lookup, the form window, the field display and the loan line, handing the
 * catalogue guard on to its caller. The removal helpers act on whichever record is current, so
 * they need the catalogue open and positioned.
 */
#include "operations/entry_screen.h"

#include <string>

#include "entry/record_form.h"
#include "operations/loan_notice.h"
#include "operations/title_lookup.h"
#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/choice_bar.h"
#include "toolkit/linebar.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

OpenCatalogue show_looked_up(Runtime& rt, const std::string& FUNC) {
  OpenCatalogue found = GET_TITL(rt, FUNC);
  // Returns before anything is drawn, so the caller only has to test the guard.
  if (!found) return found;
  rt.screen.cursor_on(false);
  LINEBAR(rt, FUNC + " Option");
  whoosh_down_up(rt);
  open_form_window(rt);
  rt.screen.cursor_on(false);
  GGETS(rt);
  show_loan_line(rt);
  return found;
}

void clear_question_line(Runtime& rt) {
  say_question(rt, 1, std::string(78, ' '));
}

void say_question(Runtime& rt, int col, std::string_view question) {
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(22, col, question, {p.WHITE, p.BLUE});
}

void open_form_window(Runtime& rt) {
  DWINDOW(rt, {.rect = {5, 7, 19, 72},
               .FRAME = 1,
               .colour = {rt.pub.colours.RED, rt.pub.colours.GREY},
               .SHADOW = 2});
}

int ask_all_correct(Runtime& rt) {
  say_question(rt, 24, "All information correct ? ");
  const Palette& p = rt.pub.colours;
  // The question's 26 characters fill columns 24 to 49, leaving column 50 blank before the bar at
  // 51.
  const int answer = LOTUS(rt, {.CANCL = false,
                                .ARG1 = " Yes ",
                                .ARG2 = "  No ",
                                .STDCOL = {p.WHITE, p.BLUE},
                                .ENHCOL = {p.BLUE, p.GREY},
                                .ROW = 22,
                                .COL1 = 51,
                                .COL2 = 57,
                                .LOTUSOPT = 1,
                                .INPUT_VAR = "YESNO"});
  clear_question_line(rt);
  return answer;
}

void remove_record(Runtime& rt) {
  present_now(rt);
  // The mark has to come first, because pack drops just the records that carry it.
  rt.work.mark_deleted();
  rt.work.pack();
}

bool remove_if_untitled(Runtime& rt) {
  // Trimmed before the test, so a title of nothing but blanks counts as missing.
  if (!trim(rt.work.read_field("TITLE")).empty()) return false;
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(7, 21, "* DELETED *  (No title)", {p.BLACK | p.BLINK, p.GREY});
  // Runs after the notice is drawn, since remove_record presents the screen before it packs.
  remove_record(rt);
  return true;
}

void show_deleted_mark(Runtime& rt) {
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(6, 59, "* DELETED *", {p.BLACK | p.BLINK, p.GREY});
}

}  // namespace reelix
