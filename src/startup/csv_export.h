// --export: every live entry of the catalogue in title order, as CSV rows (csv_format.h)
// under a header row of the fifteen field names, each value without the blanks that
// pad it in the table, in UTF-8. An entry marked deleted is left out.
#pragma once

#include <cstdint>
#include <ostream>

namespace reelix {

struct Runtime;

// Opens the catalogue with its indexes, which must be current, writes the rows and
// closes it again; the number of entries written.
std::uint32_t export_catalogue(Runtime& rt, std::ostream& out);

}  // namespace reelix
