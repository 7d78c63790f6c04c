#include "startup/catalogue_check.h"

#include "services/catalogue.h"
#include "services/loans.h"
#include "services/long_work.h"
#include "services/runtime.h"
#include "storage/index/index.h"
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

// Every index file is trusted as it stands: there, closed cleanly with the table as it
// is now (another program may have changed it since), its header and root page sound.
// Its other pages are checked as they are first read, and a damaged one marks the file
// for the next start: reading every page here would make a start cost as much as the
// catalogue is large.
bool indexes_usable(Runtime& rt) {
  // A first close writes the count of records taken in past the header's old count,
  // so the stamp below is of the table as it will be used.
  { const OpenCatalogue first(rt, false); }
  const TableStamp table = [&rt] {
    const OpenCatalogue catalogue(rt, false);
    return rt.work.table_stamp();
  }();
  for (int order = 1; order <= 4; ++order) {
    auto path = dos_path(rt, index_name(rt, order), "SET INDEX");
    if (!IndexFile::trusted(path, table)) return false;
  }
  return true;
}

// Only this copy uses the folder from here on, so any temporaries in it are left
// from a run that was killed.
void remove_stale_temporaries(Runtime& rt) {
  WorkArea::remove_stale_temporaries(dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE"));
  WorkArea::remove_stale_temporaries(dos_path(rt, loans_name(rt), "USE"));
  for (int order = 1; order <= 4; ++order)
    WorkArea::remove_stale_temporaries(dos_path(rt, index_name(rt, order), "SET INDEX"));
}

// The controlling index's stored key is the title order's.
bool title_order_first(Runtime& rt) {
  const OpenCatalogue catalogue(rt, true);
  return rt.work.index_key_text().starts_with("uppe(title)");
}

}  // namespace

void take_catalogue(Runtime& rt) {
  const std::string table = data_name(rt, "MOVIE.DAT");
  // Before anything is read or written: a second copy ends here, touching nothing.
  if (!rt.catalogue_lock.held())
    rt.catalogue_lock = FolderLock::take(dos_path(rt, table, "USE").parent_path(), table);
  remove_stale_temporaries(rt);
}

bool indexes_current(Runtime& rt) {
  return indexes_usable(rt) && title_order_first(rt);
}

void rebuild_indexes(Runtime& rt) {
  const OpenCatalogue catalogue(rt, false);
  INDX(rt);
}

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
