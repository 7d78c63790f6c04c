// Platform: everything the program needs from the machine, behind one seam. main()
// builds the terminal platform, tests the headless one; nothing above this layer
// knows which it runs on.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/drive_letters.h"
#include "platform/printer_port.h"
#include "platform/speaker.h"
#include "platform/video_buffer.h"

namespace reelix {

struct Platform {
  explicit Platform(Drives d) : drives(std::move(d)) {}

  VideoBuffer video;
  std::unique_ptr<Display> display;
  std::unique_ptr<Console> console;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<PrinterPort> printer;
  Drives drives;
};

}  // namespace reelix
