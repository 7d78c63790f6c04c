#include "services/catalogue_files.h"

#include "services/catalogue.h"
#include "services/loans.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/index/index.h"
#include "storage/table/table.h"

namespace reelix {

namespace {

// Only this copy uses the folder from here on, so any temporaries in it are left
// from a run that was killed.
void remove_stale_temporaries(Runtime& rt) {
  WorkArea::remove_stale_temporaries(dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE"));
  WorkArea::remove_stale_temporaries(dos_path(rt, loans_name(rt), "USE"));
  for (int order = 1; order <= 4; ++order)
    WorkArea::remove_stale_temporaries(dos_path(rt, index_name(rt, order), "SET INDEX"));
}

}  // namespace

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

// The controlling index's stored key is the title order's.
bool title_order_first(Runtime& rt) {
  const OpenCatalogue catalogue(rt, true);
  return rt.work.index_key_text().starts_with("uppe(title)");
}

void take_catalogue(Runtime& rt) {
  const std::string table = data_name(rt, "MOVIE.DAT");
  // Before anything is read or written: a second copy ends here, touching nothing.
  if (!rt.catalogue_lock.held())
    rt.catalogue_lock = FolderLock::take(dos_path(rt, table, "USE").parent_path(), table);
  remove_stale_temporaries(rt);
  // Before anything reads the table, a read-only export too: an append a kill cut
  // short is cut off, so every reader counts what this program counts. A copy that
  // cannot be written is read as its header counts it.
  const auto path = dos_path(rt, table, "USE");
  if (WorkArea::file_exists(path)) {
    try {
      Table::cut_uncounted_append(path, rt.work.fault_plan());
    } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
      // A table that cannot be opened or written says so when it is used.
    }
  }
}

bool indexes_current(Runtime& rt) {
  return indexes_usable(rt) && title_order_first(rt);
}

void rebuild_indexes(Runtime& rt) {
  const OpenCatalogue catalogue(rt, false);
  INDX(rt);
}

}  // namespace reelix
