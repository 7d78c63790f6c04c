// A fresh headless run for one test: a temporary folder as drive C:, the headless
// platform over it, and a Runtime. Tests script keys through console() and read the
// screen through video(); a test makes the n-th write, flush or rename of the
// catalogue's files fail through `faults`.
#pragma once

#include "platform/headless/headless_platform.h"
#include "services/runtime.h"
#include "support/temp_dir.h"

namespace reelix::testing {

struct HeadlessRuntime {
  TempDir dir;
  HeadlessRig rig{dir.path()};
  FaultPlan faults;  // fails nothing unless a test sets a trigger
  Runtime rt{rig.platform(), &faults};

  ScriptedConsole& console() { return rig.console(); }
  VideoBuffer& video() { return rig.video(); }
  VirtualClock& clock() { return rig.clock(); }
  // The text of row `row`, columns first..last inclusive.
  std::string text(int row, int first = 0, int last = kCols - 1) const {
    return rig.video().text(row, first, last);
  }
  std::uint8_t attr(int row, int col) const { return rig.video().at(row, col).attr; }
};

}  // namespace reelix::testing
