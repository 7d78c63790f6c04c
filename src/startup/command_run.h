// The runs that leave the terminal alone (the words of find_command_run): --help and
// --version print on standard output; --export and --import work on the catalogue the
// full-screen program would open, /DRIVE= included, holding its lock, and end with one
// line on standard error. The status is 0 when the work is done and 1 when it could
// not be: the syntax screen, a CSV with a bad row, a fault of the catalogue's files;
// 128 + n when signal n stopped it; 70 for a fault of the program itself. Every
// exception ends in such a line.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "exchange/csv_commands.h"
#include "platform/platform.h"
#include "startup/command_line.h"

namespace reelix {

struct FaultPlan;

// `faults` (tests only) goes to the catalogue's files.
int run_command(Platform& platform, const CommandRun& run, CommandStreams io,
                FaultPlan* faults = nullptr);

}  // namespace reelix
