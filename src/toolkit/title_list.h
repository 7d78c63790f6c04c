// POPDBF: the F10 hot key of the title lookup. Over the prompt it opens the list of
// every record in title order at the typed title, and a chosen record's title goes
// into the prompt; the screen, the colour and the work area are given back as found.
// In any other input (the record form's title among them) it does nothing. The lookup
// binds pick_title instead, which also says which record was chosen: two entries may
// share a title, and the one chosen is the one meant.
#pragma once

#include <cstdint>
#include <string>

namespace reelix {

class RecordCursor;
struct Runtime;

// The list's row for the record at `at`: two blanks, the tape id, two blanks, the
// title, two blanks, the type, three blanks and the year, each in its full width.
std::string title_list_row(const RecordCursor& at);

void POPDBF(Runtime& rt, const std::string& caller, int line, const std::string& variable);
// What POPDBF does, with the chosen record's number as the result (the work area then
// stands on it), or 0 when nothing was chosen or the input is not the title prompt's.
std::uint32_t pick_title(Runtime& rt, const std::string& variable);

}  // namespace reelix
