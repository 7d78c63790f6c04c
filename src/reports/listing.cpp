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
#include "storage/work/record_cursor.h"

namespace reelix {

namespace {

using catalogue::FieldId;

using catalogue::kYearOrder;

// One listing row: each field in its full width at its column.
void show_row(Runtime& rt, int LC, std::size_t IDXORD, const RecordCursor& at) {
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
    say_on_results(rt, LC, c.col, at.read_field(catalogue::name(c.field)));
}

// The listing's pages are the index order cut every 16 records from the top, read
// through a record cursor of the listing's own. A page is found from the one shown by
// stepping, so paging costs a page's steps in the index, whatever the catalogue's size.
class ListingPages final : public ResultPages {
 public:
  ListingPages(Runtime& rt, std::size_t IDXORD, int progress_col)
      : rt_(rt),
        IDXORD_(IDXORD),
        entries_(rt.work.live_count()),
        progress_(rt, progress_col, entries_),
        next_(rt.work),
        first_(rt.work) {
    more_ = next_.first();
  }

  bool show(int n) override {
    place(n);
    page_ = n;
    first_ = next_;
    int LC = kFirstResultRow;
    int REC_COUNT = n * kPageRows;
    for (;;) {
      // Both are evaluated on every pass, the last included, so the border reaches 100.
      const bool shown = progress_(REC_COUNT);
      if (!more_ || !shown) return false;
      show_row(rt_, LC, IDXORD_, next_);
      more_ = next_.next();
      ++REC_COUNT;
      ++LC;
      // The prompt comes only when there is another record to show.
      if (LC == kResultRowsEnd && more_) return true;
    }
  }

  int last_page() override {
    return entries_ == 0 ? 0 : static_cast<int>((entries_ - 1) / kPageRows);
  }

 private:
  // Puts the cursor on the first record of page n.
  void place(int n) {
    if (n == page_ + 1) return;  // on the record after the page shown
    more_ = true;
    if (n == 0) {
      more_ = next_.first();
    } else if (n == page_ || n == page_ - 1) {
      next_ = first_;
      next_.skip(n == page_ ? 0 : -kPageRows);
    } else if (n == last_page()) {
      next_.last();
      next_.skip(-static_cast<std::int64_t>((entries_ - 1) % kPageRows));
    } else {
      next_.first();
      next_.skip(static_cast<std::int64_t>(n) * kPageRows);
    }
  }

  Runtime& rt_;
  const std::size_t IDXORD_;
  const std::uint32_t entries_;  // in the index, which holds no deleted record
  LocateProgress progress_;
  int page_ = -1;
  RecordCursor next_;   // the record to show next
  bool more_ = false;   // false: every record is shown
  RecordCursor first_;  // the record at the top of the page shown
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
  ListingPages pages(rt, IDXORD, progress_col);
  present_now(rt);
  page_through(rt, pages);
  rt.screen.cursor_on(true);
  rt.work.set_order(1);
}

}  // namespace reelix
