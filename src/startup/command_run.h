// The runs that leave the terminal alone (the words of find_command_run): --help and
// --version print on standard output; --export and --import work on the catalogue the
// full-screen program would open, /DRIVE= included, holding its lock, and end with one
// line on standard error. The status is 0 when the work is done and 1 when it could
// not be: the syntax screen, a CSV with a bad row, a fault of the catalogue's files.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "platform/platform.h"
#include "startup/command_line.h"

namespace reelix {

struct FaultPlan;

struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// `faults` (tests only) goes to the catalogue's files.
int run_command(Platform& platform, const CommandRun& run, CommandStreams io,
                FaultPlan* faults = nullptr);

}  // namespace reelix
