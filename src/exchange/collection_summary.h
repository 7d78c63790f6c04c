// --summary: the collection at a glance, one item a line as "name: value", for reading
// and for grep: entries, tapes, total running time; the entries by type, by decade of
// YEAR, by rating and by speed, each most first (ties in name order); tapes on loan and
// the oldest loan. Entries marked deleted are not counted. Code page 437 text.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// Reads the catalogue without its indexes, and LOANS.DAT when there is one.
std::string collection_summary(Runtime& rt);

}  // namespace reelix
