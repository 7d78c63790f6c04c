// REELIX, the entry procedure: keeps the screen as it was, checks the command line
// and the free file handles, sets up the run (PUBLIC_M) and runs the main menu loop.
// run_reelix wraps it for main() and the tests: it returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace reelix {

struct Runtime;
struct FaultPlan;

// Ends by throwing ProgramEnd, the one way out.
void REELIX(Runtime& rt, const std::vector<std::string>& words);

// 0 after a normal quit; non-zero after the syntax screen, the handle message, an
// error exit, a missing terminal or a signal that asked the program to stop. `faults`
// (tests only) goes to the catalogue's files.
int run_reelix(Platform& platform, const std::vector<std::string>& words,
               FaultPlan* faults = nullptr);

}  // namespace reelix
