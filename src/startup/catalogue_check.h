// The start-up check of the catalogue files: takes the catalogue's lock (a second
// copy ends with "catalogue in use"), removes temporaries a killed run left, creates
// a missing table, rebuilds the four indexes when one is missing, left dirty (also by
// a damaged page met in an earlier run), damaged in its header or root, or not closed
// with the table as it is (another program changed it), or when the title index does
// not hold the expected key, and creates or repairs REELIX.SYS. It reads no index
// further than its root, so its cost does not grow with the catalogue. Its messages
// appear at row 1, column 30 of the opening screen.
#pragma once

#include "services/catalogue_files.h"

namespace reelix {

struct Runtime;

void check_catalogue_files(Runtime& rt);

}  // namespace reelix
