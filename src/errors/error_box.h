// ERRORBOX: the "SYSTEM ERROR" box every runtime fault ends in. With `TRY` false it
// ends the program, leaving the box on the terminal above the shell prompt; with it
// true it returns an empty text and leaves the box on the screen.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

std::string ERRORBOX(Runtime& rt, const std::string& ERMSG1, const std::string& ERMSG2,
                     const std::string& ERMSG3, const std::string& ERMSG4, bool TRY);

}  // namespace reelix
