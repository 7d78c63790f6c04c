#include "reports/listing.h"

#include <string>

#include "reports/locate_progress.h"
#include "reports/results_window.h"
#include "reports/sort_order.h"
#include "services/long_work.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "toolkit/colour.h"

namespace reelix {

namespace {

using catalogue::FieldId;

using catalogue::kYearOrder;

// One listing row: each field in its full width at its column.
void show_row(Runtime& rt, int LC, std::size_t IDXORD) {
  struct Column {
    int col;
    FieldId field;
  };
  const Column columns[] = {
      {5, FieldId::TAPE_ID},
      {12, FieldId::TITLE},
      {43, FieldId::TYPE},
      {54, FieldId::START_NO},
      {60, FieldId::END_NO},
      {66, FieldId::SPEED},
      {70, IDXORD == kYearOrder ? FieldId::YEAR : FieldId::RATING},
  };
  for (const Column& c : columns)
    rt.screen.say(LC, c.col, rt.work.read_field(catalogue::name(c.field)));
}

}  // namespace

void LST_INFO(Runtime& rt) {
  Proc guard(rt.procs, "LST_INFO");
  const OpenCatalogue catalogue = open_in_chosen_order(rt, Placement::at(11, 49), "List");
  if (!catalogue) return;
  const std::size_t IDXORD = rt.work.current_order();
  draw_results_window(
      rt, "List Option",
      IDXORD == kYearOrder
          ? "Tape    T i t l e                      Type      Start  End  Sp  Year "
          : "Tape    T i t l e                      Type      Start  End  Sp Rating");
  int LC = kFirstResultRow;
  char PAUSER = 'G';
  rt.work.go_top();
  int REC_COUNT = 0;
  LocateProgress progress(rt);
  present_now(rt);
  for (;;) {
    // Both are evaluated on every pass, the last included, so the border reaches 100.
    const bool more = !rt.work.eof();
    const bool shown = progress(REC_COUNT);
    if (!more || !shown) break;
    show_row(rt, LC, IDXORD);
    rt.work.skip(1);
    ++REC_COUNT;
    ++LC;
    if (!page_break(rt, LC, !rt.work.eof(), PAUSER)) break;
  }
  finish_results(rt, PAUSER);
  rt.screen.cursor_on(true);
  rt.work.set_order(1);
}

}  // namespace reelix
