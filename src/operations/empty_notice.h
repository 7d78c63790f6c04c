// EMPTYDBF: the notice that the catalogue holds no entries, "0 Entries Exist to "
// and the operation's word, with the zero in red; it waits for a key or a click.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// VAR1: "View", "Edit", "Delete", "Search", "List" or "Print".
void EMPTYDBF(Runtime& rt, const std::string& VAR1);

// True when the catalogue, open, holds an entry; otherwise the notice is shown for
// VAR1, and the caller's OpenCatalogue closes it as the caller returns.
bool entries_exist(Runtime& rt, const std::string& VAR1);

}  // namespace reelix
