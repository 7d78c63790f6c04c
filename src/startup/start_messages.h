// The two messages that end the program before anything is drawn: the syntax screen
// after a bad command line, and the message when too few file handles are free. Both
// are plain console output on the normal screen.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

void show_syntax_screen(Runtime& rt, const std::string& message);
void show_handle_message(Runtime& rt);

// Opens the null device up to four times and closes what it opened: true when all
// four opens succeeded.
bool enough_file_handles();

}  // namespace reelix
