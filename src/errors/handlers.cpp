#include "errors/handlers.h"

#include "devices/sound.h"
#include "errors/dos_error.h"
#include "errors/error_box.h"
#include "services/catalogue.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "services/screen_guards.h"

namespace reelix {

namespace {

// Every handler reports on the screen, also when the fault arose while printing.
[[noreturn]] void box(Runtime& rt, const std::string& title, const std::string& info,
                      const std::string& third, const std::string& name) {
  rt.printer.to_printer(false);
  ERRORBOX(rt, title, info, third, name, false);
  throw ProgramEnd{1, true};  // ERRORBOX ends the program itself; this is never reached
}

}  // namespace

void EXPR_ERROR(Runtime& rt, const std::string& NAME, int, const std::string& INFO,
                const std::string& MODEL, const std::string&) {
  box(rt, "Expression Error", INFO, "Error in " + MODEL, NAME);
}

void UNDEF_ERROR(Runtime& rt, const std::string& NAME, int, const std::string& INFO,
                 const std::string& MODEL, const std::string& _1) {
  box(rt, "Undefined Error", INFO, "Error " + MODEL + " in " + _1, NAME);
}

void MISC_ERROR(Runtime& rt, const std::string& NAME, int, const std::string& INFO,
                const std::string& MODEL) {
  box(rt, "Miscellaneous Error", INFO, "Error in " + MODEL, NAME);
}

void OPEN_ERROR(Runtime& rt, const std::string& NAME, int, const std::string& INFO,
                const std::string& MODEL, const std::string& _1, int dos_error) {
  box(rt, "File Open Error", INFO + " " + std::to_string(dos_error),
      "Error " + MODEL + " in File " + _1, NAME);
}

void DB_ERROR(Runtime& rt, const std::string& NAME, int, const std::string& INFO) {
  box(rt, "Database Error", INFO, "Error using a Reelix database", NAME);
}

bool PRINT_ERROR(Runtime& rt, const std::string& NAME, int) {
  rt.printer.to_printer(false);
  SavedScreen saved(rt.screen, SavedScreen::Cursor::restored);
  ERRORBOX(rt, "Printer Error", "Printer Not Ready", " ", NAME, true);
  rt.screen.say(14, 33, "Retry? (Y/N)");
  for (;;) {
    int k = rt.keyboard.inkey_wait(0);
    if (k == 'N' || k == 'n') {
      // The listing ends here: nothing half-sent is left waiting in a queue.
      rt.printer.cancel_job(rt);
      rt.screen.set_colour(rt.pub.DOSCOLOR);
      rt.screen.cursor_on(true);
      throw ProgramEnd{1, true};
    }
    if (k == 'Y' || k == 'y') break;
  }
  saved.restore();
  rt.printer.to_printer(true);
  WHOOSH(rt, "d");
  return true;
}

void handle_fault(Runtime& rt, const RuntimeFault& f, const std::string& procedure) {
  switch (f.kind) {
    case FaultKind::open:
      OPEN_ERROR(rt, procedure, 0, f.info, f.model, f.operand, dos_error_number(f.system_error));
    case FaultKind::database:
      // A fault about a file says which, under the name the user knows.
      if (!f.file.empty())
        box(rt, "Database Error", f.info, "Error in File " + dos_file_name(rt, f.file), procedure);
      DB_ERROR(rt, procedure, 0, f.info);
    case FaultKind::expression:
      EXPR_ERROR(rt, procedure, 0, f.info, f.model, f.operand);
    case FaultKind::undefined:
      UNDEF_ERROR(rt, procedure, 0, f.info, f.model, f.operand);
    case FaultKind::printer:
      // Output retries through PRINT_ERROR; a printer fault that still arrives here
      // has nothing left to retry, so it ends like the others.
      box(rt, "Printer Error", "Printer Not Ready", " ", procedure);
    case FaultKind::miscellaneous:
      break;
  }
  MISC_ERROR(rt, procedure, 0, f.info, f.model);
}

void install_error_hooks(Runtime& rt) {
  rt.hooks.printer_not_ready = [](Runtime& r) { return PRINT_ERROR(r, r.procs.current(), 0); };
}

}  // namespace reelix
