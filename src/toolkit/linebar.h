// LINEBAR: the full-screen frame each main operation draws first: the top bar with
// the "Reelix" banner and, for an operation, the bottom key bar with its name and,
// when adding or editing, the Tab hint. Leaves white on blue current.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// OPTCHOSN names the operation ("Add Option" ...), or " " on the main menu screen,
// which keeps the frame's bottom line.
void LINEBAR(Runtime& rt, const std::string& OPTCHOSN);

}  // namespace reelix
