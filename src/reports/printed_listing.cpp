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
#include "storage/work/record_cursor.h"
#include "toolkit/choice_bar.h"
#include "toolkit/key_wait.h"
#include "toolkit/pad.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

using catalogue::FieldId;

using catalogue::kYearOrder;
constexpr int kFirstRecordRow = 7;
constexpr int kRowsEnd = 55;  // one past the last record row of a page
constexpr int kNewPage = 99;
// The confirmation window, which shows the printing: rows 8 to 10, columns 12 to 67.
constexpr int kWindowTop = 8;
constexpr int kWindowBottom = 10;
constexpr int kWindowLeft = 12;
constexpr int kWindowWidth = 56;
constexpr const char* kStopHint = "[ Esc=Stop ]";

int centred_in_window(const std::string& text) {
  return kWindowLeft + (kWindowWidth - static_cast<int>(text.size())) / 2;
}

void confirmation_window(Runtime& rt) {
  const Palette& p = rt.pub.colours;
  DWINDOW(rt, {.rect = {8, 12, 10, 67}, .FRAME = 1, .colour = {p.BLACK, p.CYAN}, .SHADOW = 2});
  rt.screen.cursor_on(false);
}

// What the confirmation window says, on its own background.
void window_line(Runtime& rt, int col, std::string_view text) {
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(9, col, text, {p.BLUE, p.CYAN});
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

void record_row(Runtime& rt, int LC, std::size_t IDXORD, const RecordCursor& at) {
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
    say_on_device(rt, LC, c.col, at.read_field(catalogue::name(c.field)));
}

void page_number(Runtime& rt, int PGNUM) {
  say_on_device(rt, 59, 70, "Page " + ltrim(str(PGNUM)));
}

// The share of the entries printed, centred on the window's top border in the colours
// of the search's progress.
void show_share(Runtime& rt, double share) {
  const std::string text = " Printing  " + str(share, 3) + " % done ";
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(kWindowTop, centred_in_window(text), text, {p.WHITE, p.RED});
}

// The bottom border tells how to stop, in the frame's colours, while Esc does.
void show_stop_hint(Runtime& rt, bool on) {
  const std::string text = on ? kStopHint : std::string(std::string(kStopHint).size(), '\xC4');
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(kWindowBottom, centred_in_window(text), text, {p.BLACK, p.CYAN});
}

// While a listing goes to the printer: any way out other than its end drops the job,
// so nothing half-printed stays queued, and output goes back to the screen.
class PrintJob {
 public:
  PrintJob(Runtime& rt, std::size_t IDXORD) : rt_(rt) {
    rt_.printer.name_job(rt_, std::string("Reelix listing (") + order_name(IDXORD) + " order)");
    rt_.printer.to_printer(true);
  }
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
  // The user stopped it: a queue drops the job, a device or file keeps what it has.
  void stop() {
    rt_.printer.cancel_job(rt_);
    done_ = true;
  }

 private:
  Runtime& rt_;
  bool done_ = false;
};

// The whole listing, read through a record cursor of its own, or up to the end of the
// page being written when Esc stops it; false when it was stopped. The share printed and the
// keyboard are looked at once a frame, so neither costs the printing anything.
bool print_listing(Runtime& rt) {
  RecordCursor at(rt.work);
  bool more = at.first();
  int LC = kNewPage;
  int PGNUM = 0;
  const std::size_t IDXORD = rt.work.current_order();
  PrintJob job(rt, IDXORD);
  const double entries = rt.work.live_count();
  int REC_COUNT = 0;
  FramePace pace(rt);
  bool stopping = false;
  while (more) {
    if (LC >= kRowsEnd) {
      if (stopping) break;
      ++PGNUM;
      page_head(rt, IDXORD);
      LC = kFirstRecordRow;
    }
    record_row(rt, LC, IDXORD, at);
    ++REC_COUNT;
    ++LC;
    if (LC == kRowsEnd) {
      page_number(rt, PGNUM);
      rt.printer.eject(rt);
      LC = kNewPage;
    }
    more = at.next();
    if (!stopping && pace.due()) {
      show_share(rt, REC_COUNT / entries * 100);
      present_now(rt);
      stopping = esc_typed(rt);
    }
  }
  if (LC != kNewPage) {
    page_number(rt, PGNUM);
    say_on_device(rt, 60, 1, "");
    rt.printer.eject(rt);
  }
  if (stopping) {
    job.stop();
    return false;
  }
  // The queue may take a moment over the end of the job.
  show_share(rt, 100);
  present_now(rt);
  job.finish();
  return true;
}

}  // namespace

void PRT_INFO(Runtime& rt) {
  Proc guard(rt.procs, "PRT_INFO");
  const OpenCatalogue catalogue = open_in_chosen_order(rt, Placement::at(12, 49), "Print");
  if (!catalogue) return;
  const Palette& p = rt.pub.colours;

  confirmation_window(rt);
  window_line(rt, 20, "Do you wish to print this list ? ");
  if (LOTUS(rt, {.CANCL = true,
                 .ARG1 = " Yes ",
                 .ARG2 = "  No ",
                 .STDCOL = {p.BLUE, p.CYAN},
                 .ENHCOL = {p.WHITE, p.BLACK},
                 .ROW = 9,
                 .COL1 = 54,
                 .COL2 = 60,
                 .LOTUSOPT = 1,
                 .INPUT_VAR = "YESNO"}) != 1)
    return;

  for (int PRCT = 1; !rt.printer.ready(rt); ++PRCT) {
    if (PRCT == 3) return;
    whoosh_down_up(rt);
    BEEP(rt, 1);
    confirmation_window(rt);
    window_line(rt, 16, "Printer is not ready, Fix and press any key ...");
    wait_with_help(rt, "NOTREADY");
  }

  whoosh_down_up(rt);
  window_line(rt, 13, "                      Printing ...                    ");
  show_share(rt, 0);
  show_stop_hint(rt, true);
  present_now(rt);  // seen while the listing prints
  if (!print_listing(rt)) {
    show_stop_hint(rt, false);
    window_line(rt, 13, PADFUNC("The listing was stopped, press any key ...", 52));
    WATE(rt, 0);
  }

  rt.work.set_order(1);
  rt.screen.cursor_on(true);
}

}  // namespace reelix
