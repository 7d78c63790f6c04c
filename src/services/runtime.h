// Runtime: the whole state of one run of the program, created by main() or by a test
// and passed by reference as the first argument of every procedure. Nothing else is
// global, so a test starts from a fresh Runtime.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "services/forms.h"
#include "services/hooks.h"
#include "services/keyboard.h"
#include "services/printer.h"
#include "services/procedures.h"
#include "services/publics.h"
#include "services/screen.h"
#include "services/settings.h"
#include "storage/file/folder_lock.h"
#include "storage/work/work_area.h"

namespace reelix {

struct DeviceState;  // the device routines' own state, defined with them

struct Runtime {
  // `faults` (tests only) goes to the work area's files.
  explicit Runtime(Platform& p, FaultPlan* faults = nullptr)
      : platform(p),
        screen(p.video),
        keyboard(p),
        work([&p] { return p.clock->today(); }, faults) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Platform& platform;
  Publics pub;
  Settings settings;
  Screen screen;
  Keyboard keyboard;
  Forms forms;
  Printer printer;
  ProcStack procs;
  Hooks hooks;
  std::shared_ptr<DeviceState> devices;  // made by the device routines when first used
  WorkArea work;                         // work area 1, the only one the program uses
  FolderLock catalogue_lock;             // held from the start-up check to the end of the run
};

}  // namespace reelix
