// The start-up check of the catalogue files: takes the catalogue's lock (a second
// copy ends with "catalogue in use"), removes temporaries a killed run left, creates
// a missing table, rebuilds the four indexes when one is missing, left dirty (also by
// a damaged page met in an earlier run), damaged in its header or root, or not closed
// with the table as it is (another program changed it), or when the title index does
// not hold the expected key, and creates or repairs REELIX.SYS. It reads no index
// further than its root, so its cost does not grow with the catalogue. Its messages
// appear at row 1, column 30 of the opening screen.
#pragma once

namespace reelix {

struct Runtime;

void check_catalogue_files(Runtime& rt);

// The check's parts, for the runs that work on the catalogue without the screen.
// Takes the lock and removes the temporaries a killed run left: the check's first step.
void take_catalogue(Runtime& rt);
// True when the indexes can be used as they are: each one there, sound, closed with
// the table as it stands, and the title index on the title key.
bool indexes_current(Runtime& rt);
// INDX over the table opened for it.
void rebuild_indexes(Runtime& rt);

}  // namespace reelix
