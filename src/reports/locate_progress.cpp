#include "reports/locate_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"

namespace reelix {

LocateProgress::LocateProgress(Runtime& rt, int col)
    : LocateProgress(rt, {.col = col, .of = rt.work.record_count()}) {}

LocateProgress::LocateProgress(Runtime& rt, Share span)
    : rt_(rt), col_(span.col), records_(span.of) {}

double LocateProgress::share(double LOCNUM) const {
  return records_ > 0 ? LOCNUM / records_ * 100 : 0;
}

bool LocateProgress::show(double LOCNUM) {
  const double shown = std::round(share(LOCNUM));
  // The last record that shows the same, found by halving once per number shown.
  low_ = LOCNUM;
  high_ = LOCNUM;
  const double last = std::max(records_, LOCNUM);
  for (auto step = static_cast<std::uint64_t>(std::max(1.0, records_)); step > 0; step /= 2) {
    const auto by = static_cast<double>(step);
    while (high_ + by <= last && std::round(share(high_ + by)) == shown) high_ += by;
  }
  const Palette& p = rt_.pub.colours;
  rt_.screen.say_in(2, col_, str(share(LOCNUM), 3) + " % done", {p.WHITE, p.RED});
  use_colour(rt_, {p.BLUE, p.GREY});
  // The first share goes out at once, so even a scan over before the next frame is due
  // shows its percentage on the way; the others at the frame rate.
  if (first_shown_) {
    present_if_due(rt_);
  } else {
    first_shown_ = true;
    present_now(rt_);
  }
  return true;
}

bool LOCFUNC(Runtime& rt, double LOCNUM) {
  // A new object knows no range yet, so this draws on every call.
  return LocateProgress(rt)(LOCNUM);
}

}  // namespace reelix
