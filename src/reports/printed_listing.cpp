#include "reports/printed_listing.h"

#include <string>

#include "devices/sound.h"
#include "reports/sort_order.h"
#include "services/display_format.h"
#include "services/long_work.h"
#include "services/output.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"
#include "toolkit/choice_bar.h"
#include "toolkit/colour.h"
#include "toolkit/key_wait.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

using catalogue::FieldId;

using catalogue::kYearOrder;
constexpr int kFirstRecordRow = 7;
constexpr int kRowsEnd = 55;  // one past the last record row of a page
constexpr int kNewPage = 99;

void confirmation_window(Runtime& rt) {
  const Palette& p = rt.pub.colours;
  DWINDOW(rt, 8, 12, 10, 67, 1, p.BLACK, p.CYAN, 2, "");
  rt.screen.cursor_on(false);
  use_colour(rt, {p.BLUE, p.CYAN});
}

// Rows 1 to 6 of a page: the title block and the column header.
void page_head(Runtime& rt, std::size_t IDXORD) {
  say_on_device(rt, 1, 0, std::string(80, '='));
  say_on_device(rt, 2, 25, "Reelix Video Cassette Listing");
  say_on_device(rt, 3, 1, ltrim(str(rt.work.live_count())) + " entries");
  say_on_device(rt, 3, 71, mdy(rt.platform.clock->today()));
  say_on_device(rt, 4, 0, std::string(80, '='));
  say_on_device(
      rt, 5, 0,
      IDXORD == kYearOrder
          ? "Tape     T i t l e                        Type     Start  End  Speed  Year  Mins"
          : "Tape     T i t l e                        Type     Start  End  Speed Rating Mins");
  say_on_device(rt, 6, 0, std::string(80, '-'));
}

void record_row(Runtime& rt, int LC, std::size_t IDXORD) {
  struct Column {
    int col;
    FieldId field;
  };
  const Column columns[] = {
      {1, FieldId::TAPE_ID},
      {9, FieldId::TITLE},
      {41, FieldId::TYPE},
      {51, FieldId::START_NO},
      {58, FieldId::END_NO},
      {65, FieldId::SPEED},
      {69, IDXORD == kYearOrder ? FieldId::YEAR : FieldId::RATING},
      {76, FieldId::MINUTES},
  };
  for (const Column& c : columns)
    say_on_device(rt, LC, c.col, rt.work.read_field(catalogue::name(c.field)));
}

void page_number(Runtime& rt, int PGNUM) {
  say_on_device(rt, 59, 70, "Page " + ltrim(str(PGNUM)));
}

// While a listing goes to the printer: any way out other than its end drops the job,
// so nothing half-printed stays queued, and output goes back to the screen.
class PrintJob {
 public:
  explicit PrintJob(Runtime& rt) : rt_(rt) { rt_.printer.to_printer(true); }
  ~PrintJob() {
    if (!done_) rt_.printer.cancel_job(rt_);
    rt_.printer.to_printer(false);
  }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  void finish() {
    rt_.printer.end_job(rt_);
    done_ = true;
  }

 private:
  Runtime& rt_;
  bool done_ = false;
};

void print_listing(Runtime& rt) {
  rt.work.go_top();
  int LC = kNewPage;
  int PGNUM = 0;
  PrintJob job(rt);
  const std::size_t IDXORD = rt.work.current_order();
  while (!rt.work.eof()) {
    if (LC >= kRowsEnd) {
      ++PGNUM;
      page_head(rt, IDXORD);
      LC = kFirstRecordRow;
    }
    record_row(rt, LC, IDXORD);
    ++LC;
    if (LC == kRowsEnd) {
      page_number(rt, PGNUM);
      rt.printer.eject(rt);
      LC = kNewPage;
    }
    rt.work.skip(1);
    present_if_due(rt);
  }
  if (LC != kNewPage) {
    page_number(rt, PGNUM);
    say_on_device(rt, 60, 1, "");
    rt.printer.eject(rt);
  }
  job.finish();
}

}  // namespace

void PRT_INFO(Runtime& rt) {
  Proc guard(rt.procs, "PRT_INFO");
  const OpenCatalogue catalogue = open_in_chosen_order(rt, Placement::at(12, 49), "Print");
  if (!catalogue) return;
  const Palette& p = rt.pub.colours;

  confirmation_window(rt);
  rt.screen.say(9, 20, "Do you wish to print this list ? ");
  if (LOTUS(rt, true, " Yes ", "  No ", {p.BLUE, p.CYAN}, {p.WHITE, p.BLACK}, 9, 54, 60, 1,
            "YESNO") != 1) {
    use_colour(rt, {p.WHITE, p.BLUE});
    return;
  }

  for (int PRCT = 1; !rt.printer.ready(rt); ++PRCT) {
    if (PRCT == 3) {
      use_colour(rt, {p.WHITE, p.BLUE});
      return;
    }
    whoosh_down_up(rt);
    BEEP(rt, 1);
    confirmation_window(rt);
    rt.screen.say(9, 16, "Printer is not ready, Fix and press any key ...");
    WATE(rt, 0);
  }

  use_colour(rt, {p.BLUE, p.CYAN});
  whoosh_down_up(rt);
  rt.screen.say(9, 13, "                      Printing ...                    ");
  present_now(rt);  // seen while the listing prints
  print_listing(rt);

  rt.work.set_order(1);
  use_colour(rt, {p.WHITE, p.BLUE});
  rt.screen.cursor_on(true);
}

}  // namespace reelix
