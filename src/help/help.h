// HELP: the F1 window. It shows the eight lines of the topic asked for (or the general
// page, or the missing-file notice), waits for a key or a released mouse button, and
// gives back the screen, cursor and colour exactly as it found them.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// CALL_PRG names the caller ("HELP" returns at once: no help inside help); LINE_NUM is
// not used; INPUT_VAR is a topic key or the name of the input field's variable.
void HELP(Runtime& rt, const std::string& CALL_PRG, int LINE_NUM, const std::string& INPUT_VAR);

// Fills rt.hooks.help, through which the toolkit and the form reads reach HELP.
void install_help(Runtime& rt);

}  // namespace reelix
