/*
 * Opens the title list over the active input: the text already there seeds CLARION, title_list_row
 * supplies its rows, and a record number other than zero leads to that record's title replacing
 * the text.
 */
#include "toolkit/title_list.h"

#include "devices/sound.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "services/screen_guards.h"
#include "toolkit/popup_list.h"

namespace reelix {

namespace {

constexpr const char* kHeader = "  TapeID    T  i  t  l  e                  Type        Year";

}  // namespace

std::string title_list_row(const RecordCursor& at) {
  return "  " + at.read_field("TAPE_ID") + "  " + at.read_field("TITLE") + "  " +
         at.read_field("TYPE") + "   " + at.read_field("YEAR");
}

void POPDBF(Runtime& rt, const std::string& /*caller*/, int /*line*/, const std::string& variable) {
  pick_title(rt, variable);
}

std::uint32_t pick_title(Runtime& rt, const std::string& variable) {
  // Tested before anything is saved, sounded or entered in procs, so a call from another input
  // changes nothing.
  if (variable != "TITL") return 0;
  Proc guard(rt.procs, "POPDBF");
  // The program has one work area, so the one selected before is the one after.
  const int start_row = rt.screen.row() <= 12 ? 12 : 2;
  const SavedScreen saved(rt.screen);  // given back as the list closes
  WHOOSH(rt, "u");
  const Palette& p = rt.pub.colours;
  const std::string value = rt.forms.active_value();
  // A cursor on row 12 gives a window from row 12 to 22; one on row 13 gives 2 to 12, which ends
  // above the cursor.
  const std::uint32_t chosen = CLARION(rt, {.EXPR = title_list_row,
                                            .TTL = kHeader,
                                            .window = {start_row, 9, start_row + 10, 71},
                                            .RCOL = {p.WHITE, p.PURPLE},
                                            .ECOL = {p.BLACK, rt.pub.COLAR ? p.CYAN : p.GREY},
                                            .POPLEN = static_cast<int>(value.size()),
                                            .POPVAL = value});
  // The title comes from the work area, which the list leaves on the chosen record; on 0 the typed
  // text stays.
  if (chosen != 0) rt.forms.assign_active(rt.work.read_field("TITLE"));
  WHOOSH(rt, "d");
  return chosen;
}

}  // namespace reelix
