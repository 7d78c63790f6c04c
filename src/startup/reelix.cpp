#include "startup/reelix.h"

#include "devices/drive_routines.h"
#include "errors/handlers.h"
#include "platform/platform_error.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "startup/command_line.h"
#include "startup/main_loop.h"
#include "startup/public_m.h"
#include "startup/start_messages.h"

namespace reelix {

namespace {

// The syntax screen and the handle message end the program with the cursor shown
// and the colour of the screen as it was found.
[[noreturn]] void end_before_start(Runtime& rt) {
  rt.screen.cursor_on(true);
  rt.screen.set_colour(rt.pub.DOSCOLOR);
  throw ProgramEnd{1, false};
}

}  // namespace

void REELIX(Runtime& rt, const std::vector<std::string>& words) {
  Proc proc(rt.procs, "REELIX");
  const ScreenImage DOS_SCRN = rt.screen.save();
  rt.pub.DOS_ROW = rt.screen.row();
  rt.pub.DOS_COL = rt.screen.col();
  // The colour GETCOLOR(0, 0) would name, kept as the cell's attribute.
  rt.pub.DOSCOLOR = Colour::attributes(rt.screen.video().at(0, 0).attr);

  rt.pub.COLAR = rt.platform.display->colour();
  rt.pub.WHOOSH = true;
  rt.pub.FLICKER = false;
  rt.pub.IBM = true;
  rt.pub.DRIVE = DRIVE(rt) + ":";

  if (CommandLineCheck check = check_command_line(rt, words); !check.ok) {
    show_syntax_screen(rt, check.message);
    end_before_start(rt);
  }
  if (!enough_file_handles()) {
    show_handle_message(rt);
    end_before_start(rt);
  }

  rt.platform.display->start_full_screen();
  // Until now the colour test could only guess from the terminal's name; the full
  // screen knows what its description says (vt100: no colours, the monochrome palette).
  rt.pub.COLAR = rt.pub.COLAR && rt.platform.display->colour();
  try {
    PUBLIC_M(rt);
    rt.pub.START_NUM = 1;
    main_menu_loop(rt, DOS_SCRN);
  } catch (const RuntimeFault& fault) {
    handle_fault(rt, fault, rt.procs.take_fault_procedure());
  }
}

int run_reelix(Platform& platform, const std::vector<std::string>& words, FaultPlan* faults) {
  Runtime rt(platform, faults);
  install_hooks(rt);
  Display& display = *platform.display;
  try {
    REELIX(rt, words);
    return 0;
  } catch (const ProgramEnd& end) {
    if (display.full_screen()) display.end_full_screen(end.keep_screen ? &platform.video : nullptr);
    return end.status;
  } catch (const PlatformError& e) {
    if (display.full_screen()) display.end_full_screen(nullptr);
    display.write_console(std::string("reelix: ") + e.what() + "\r\n");
    return 1;
  }
}

}  // namespace reelix
