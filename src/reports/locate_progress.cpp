#include "reports/locate_progress.h"

#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"

namespace reelix {

LocateProgress::LocateProgress(Runtime& rt, int col)
    : LocateProgress(rt, col, rt.work.record_count()) {}

LocateProgress::LocateProgress(Runtime& rt, int col, std::uint32_t of)
    : rt_(rt), col_(col), records_(of) {}

bool LocateProgress::operator()(double LOCNUM) {
  const double share = records_ > 0 ? LOCNUM / records_ * 100 : 0;
  const Palette& p = rt_.pub.colours;
  use_colour(rt_, {p.WHITE, p.RED});
  rt_.screen.say(2, col_, str(share, 3) + " % done");
  use_colour(rt_, {p.BLUE, p.GREY});
  present_if_due(rt_);
  return true;
}

bool LOCFUNC(Runtime& rt, double LOCNUM) {
  return LocateProgress(rt)(LOCNUM);
}

}  // namespace reelix
