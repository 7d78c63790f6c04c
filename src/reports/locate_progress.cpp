#include "reports/locate_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "services/colour_spec.h"
#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"

namespace reelix {

LocateProgress::LocateProgress(Runtime& rt)
    : rt_(rt),
      text_attr_(parse_colour_spec(expand_colour(rt, "&white/&red,&white/&red")).standard),
      after_colour_(expand_colour(rt, "&blue/&grey,&blue/&grey")),
      records_(rt.work.record_count()) {}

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
  rt_.screen.say_in(2, 45, str(share(LOCNUM), 3) + " % done", text_attr_);
  if (rt_.screen.colour() != after_colour_) rt_.screen.set_colour(after_colour_);
  present_if_due(rt_);
  return true;
}

bool LOCFUNC(Runtime& rt, double LOCNUM) {
  return LocateProgress(rt)(LOCNUM);
}

}  // namespace reelix
