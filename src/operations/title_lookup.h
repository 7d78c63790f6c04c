// GET_TITL: asks for a title in a small window and looks it up in title order, whole
// and without regard to case; F10 picks an entry from the list of every entry, and that
// entry is the one found, even when others share its title or it has none. On a miss
// it beeps and asks again. The catalogue it opens stays open only when one was found.
#pragma once

#include <string>

#include "services/catalogue.h"

namespace reelix {

struct Runtime;

// The prompt starts as 30 blanks. FUNC: the operation's word for the empty-catalogue notice. Found
// (a guard holding the catalogue, which the caller keeps for as long as it works on the record):
// open with its four indexes, title order controlling, on the first record with the title (or on
// the entry chosen from the list, when the prompt still holds its title). Empty: the catalogue is
// empty or the title was left blank; it is closed.
OpenCatalogue GET_TITL(Runtime& rt, const std::string& FUNC);

}  // namespace reelix
