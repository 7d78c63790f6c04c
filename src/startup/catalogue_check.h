// The start-up check of the catalogue files: creates a missing table, rebuilds the
// four indexes when one is missing, damaged or left dirty, or when the title index
// does not hold the expected key, and creates or repairs REELIX.SYS. Its messages
// appear at row 1, column 30 of the opening screen.
#pragma once

namespace reelix {

struct Runtime;

void check_catalogue_files(Runtime& rt);

}  // namespace reelix
