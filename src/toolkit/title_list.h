// POPDBF: the F10 hot key of the title lookup. Over the prompt it opens the list of
// every record in title order at the typed title, and a chosen record's title goes
// into the prompt; the screen, the colour and the work area are given back as found.
// In any other input (the record form's title among them) it does nothing.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// The list's row for the current record: two blanks, the tape id, two blanks, the
// title, two blanks, the type, three blanks and the year, each in its full width.
std::string title_list_row(Runtime& rt);

void POPDBF(Runtime& rt, const std::string& caller, int line, const std::string& variable);

}  // namespace reelix
