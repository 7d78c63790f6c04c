// The record form alone on the real terminal, for the pty test: an empty catalogue with
// one blank record is made in the current folder, GET_INFO runs on it, and the program
// ends with status 0 once the form edit has ended (the table closed, so the file holds
// the record as stored).
#include <cstdio>
#include <exception>

#include "entry/record_form.h"
#include "platform/terminal/terminal_platform.h"
#include "services/catalogue.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "services/settings.h"
#include "toolkit/current_colour.h"
#include "toolkit/palette.h"

int main() {
  using namespace reelix;  // NOLINT(google-build-using-namespace): a driver of the project's own
                           // calls
  auto platform = make_terminal_platform();
  Runtime rt(*platform);
  Display& display = *platform->display;
  int status = 0;
  try {
    display.start_full_screen();
    apply_global_settings(rt);
    set_palette(rt);
    CREATEDBF(rt, data_name(rt, "MOVIE.DAT"), catalogue_structure());
    open_catalogue(rt, false);
    INDX(rt);
    rt.work.close();
    open_catalogue(rt, true);
    rt.work.append_blank();
    use_colour(rt, {rt.pub.colours.WHITE, rt.pub.colours.BLUE});
    rt.screen.clear();
    GET_INFO(rt);
    rt.work.close();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& e) {
    if (display.full_screen()) display.end_full_screen(nullptr);
    (void)std::fprintf(stderr, "form_driver: %s\n", e.what());  // the exit status tells
    return 1;
  }
  if (display.full_screen()) display.end_full_screen(nullptr);
  return status;
}
