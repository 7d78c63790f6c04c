#include "reports/listing.h"

#include <cstdint>
#include <string>

#include "reports/locate_progress.h"
#include "reports/results_window.h"
#include "reports/sort_order.h"
#include "services/long_work.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "toolkit/current_colour.h"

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

// The listing's pages are the index order cut every 16 records from the top. A page is
// found from the one shown by skipping, so paging costs a page's steps in the index,
// whatever the catalogue's size.
class ListingPages final : public ResultPages {
 public:
  ListingPages(Runtime& rt, std::size_t IDXORD, int progress_col)
      : rt_(rt),
        IDXORD_(IDXORD),
        entries_(rt.work.live_count()),
        progress_(rt, progress_col, entries_) {}

  bool show(int n) override {
    place(n);
    page_ = n;
    first_ = rt_.work.recno();
    int LC = kFirstResultRow;
    int REC_COUNT = n * kPageRows;
    for (;;) {
      // Both are evaluated on every pass, the last included, so the border reaches 100.
      const bool more = !rt_.work.eof();
      const bool shown = progress_(REC_COUNT);
      if (!more || !shown) return false;
      show_row(rt_, LC, IDXORD_);
      rt_.work.skip(1);
      ++REC_COUNT;
      ++LC;
      // The prompt comes only when there is another record to show.
      if (LC == kResultRowsEnd && !rt_.work.eof()) return true;
    }
  }

  int last_page() override {
    return entries_ == 0 ? 0 : static_cast<int>((entries_ - 1) / kPageRows);
  }

 private:
  // Puts the work area on the first record of page n.
  void place(int n) {
    if (n == page_ + 1) return;  // the record after the page shown is current
    if (n == 0) {
      rt_.work.go_top();
    } else if (n == page_ || n == page_ - 1) {
      rt_.work.go_to(first_);
      rt_.work.skip(n == page_ ? 0 : -kPageRows);
    } else if (n == last_page()) {
      rt_.work.go_bottom();
      rt_.work.skip(-static_cast<std::int64_t>((entries_ - 1) % kPageRows));
    } else {
      rt_.work.go_top();
      rt_.work.skip(static_cast<std::int64_t>(n) * kPageRows);
    }
  }

  Runtime& rt_;
  const std::size_t IDXORD_;
  const std::uint32_t entries_;  // in the index, which holds no deleted record
  LocateProgress progress_;
  int page_ = -1;
  std::uint32_t first_ = 0;  // the record at the top of the page shown
};

}  // namespace

void LST_INFO(Runtime& rt) {
  Proc guard(rt.procs, "LST_INFO");
  const OpenCatalogue catalogue = open_in_chosen_order(rt, Placement::at(11, 49), "List");
  if (!catalogue) return;
  const std::size_t IDXORD = rt.work.current_order();
  // The search's title would say "Searching" over a listing.
  const int progress_col = draw_results_window(
      rt, "List Option",
      IDXORD == kYearOrder
          ? "Tape    T i t l e                      Type      Start  End  Sp  Year "
          : "Tape    T i t l e                      Type      Start  End  Sp Rating",
      "Listing");
  rt.work.go_top();
  ListingPages pages(rt, IDXORD, progress_col);
  present_now(rt);
  page_through(rt, pages);
  rt.screen.cursor_on(true);
  rt.work.set_order(1);
}

}  // namespace reelix
