// The two messages that end the program before anything is drawn: the syntax screen
// after a bad command line, and the message when too few file handles are free. Both
// are plain console output on the normal screen.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

void show_syntax_screen(Runtime& rt, const std::string& message);
void show_handle_message(Runtime& rt);

// Opens the null device as many times as the program needs handles at its peak, and
// closes what it opened: true when every open succeeded.
bool enough_file_handles();

}  // namespace reelix
