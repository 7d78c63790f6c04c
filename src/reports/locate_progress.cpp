#include "reports/locate_progress.h"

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

bool LocateProgress::operator()(double LOCNUM) {
  const double share = records_ > 0 ? LOCNUM / records_ * 100 : 0;
  rt_.screen.say_in(2, 45, str(share, 3) + " % done", text_attr_);
  if (rt_.screen.colour() != after_colour_) rt_.screen.set_colour(after_colour_);
  present_if_due(rt_);
  return true;
}

bool LOCFUNC(Runtime& rt, double LOCNUM) {
  return LocateProgress(rt)(LOCNUM);
}

}  // namespace reelix
