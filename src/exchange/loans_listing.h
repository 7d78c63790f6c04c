// --loans: the tapes that are out, the oldest loan first, one a line under a heading
// line: tape, borrower, since (mm/dd/yy), days out, and the title of the tape's first
// entry in title order. Code page 437 text; no line at all when no tape is out.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

struct LoansListing {
  std::string text;
  std::size_t out = 0;  // the tapes listed
};

// Opens the catalogue with its indexes, which must be current, and closes it again.
LoansListing loans_listing(Runtime& rt);

}  // namespace reelix
