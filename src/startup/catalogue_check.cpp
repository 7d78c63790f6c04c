#include "startup/catalogue_check.h"

#include "services/catalogue.h"
#include "services/catalogue_files.h"
#include "services/loans.h"
#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/memvar_file.h"
#include "toolkit/current_colour.h"

namespace reelix {

namespace {

// Each message names work that may take long on a large catalogue: it is on the
// terminal before the work starts.
// Blinking white on blue, then grey on blue again.
void message(Runtime& rt, std::string_view text) {
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(1, 30, text, {p.WHITE | p.BLINK, p.BLUE});
  use_colour(rt, {p.GREY, p.BLUE});
  present_now(rt);
}

}  // namespace

void check_catalogue_files(Runtime& rt) {
  const std::string table = data_name(rt, "MOVIE.DAT");
  take_catalogue(rt);
  bool created = false;
  if (!WorkArea::file_exists(dos_path(rt, table, "USE"))) {
    message(rt, " Creating Data file ");
    CREATEDBF(rt, table, catalogue_structure());
    created = true;
  }

  // A table made just now cannot be described by index files left from before.
  if (created || !indexes_usable(rt)) {
    message(rt, "Creating Index files");
    rebuild_indexes(rt);
  } else if (!title_order_first(rt)) {
    rebuild_indexes(rt);
  }

  const auto sys = dos_path(rt, "REELIX.SYS", "RESTORE FROM");
  if (auto labels = user_labels(read_memvar_file(sys))) {
    rt.pub.USR_DEF1 = labels->first;
    rt.pub.USR_DEF2 = labels->second;
  } else {
    rt.pub.USR_DEF1 = "User Def 1";
    rt.pub.USR_DEF2 = "User Def 2";
    message(rt, "Creating System file");
    write_user_labels(sys, rt.pub.USR_DEF1, rt.pub.USR_DEF2);
  }
}

}  // namespace reelix
