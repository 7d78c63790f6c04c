/*
 * Draws the help window in layers: the frame first, then the exit hint over its bottom edge, then
 * the topic's lines or the notice inside it. The topic is resolved against the lines loaded into
 * HLPARRAY, so no file is read here. Waiting for a key and restoring the screen are left to the
 * caller.
 */
#include "help/help_window.h"

#include <string>

#include "devices/sound.h"
#include "help/help_file.h"
#include "help/help_topics.h"
#include "services/runtime.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

constexpr int kTop = 2, kLeft = 2, kBottom = 11, kRight = 40;
// Eight lines from row 3 end at row 10, just above the bottom frame; 36 characters from column 4
// end at column 39, just inside the right one.
constexpr int kTextRow = 3, kTextCol = 4;
constexpr std::string_view kTitle = "  Reelix On-Line Help System  ";
constexpr std::string_view kExitHint = "[ Press any key to exit ]";
constexpr std::string_view kNoHelpFile = "Help file (Reelix.HLP) Not Found!";

void show_page(Runtime& rt, std::string_view input_var, ColourPair text) {
  const auto& lines = rt.pub.HLPARRAY;
  HelpPage page = help_page(lines, help_topic(input_var));
  if (!page.found) BEEP(rt, 2);
  for (std::size_t i = 0; i < kHelpPageLines; ++i) {
    // With 25 lines loaded and a page starting at index 21, only indexes 21 to 24 are drawn.
    const std::size_t n = page.first + i;
    if (n >= lines.size()) break;  // a heading among the last lines: the rest stays blank
    // A line from a wider field than ours would run over the frame and the shadow.
    rt.screen.say_in(kTextRow + static_cast<int>(i), kTextCol,
                     std::string_view(lines[n]).substr(0, kHelpLineWidth), text);
  }
}

}  // namespace

void draw_help_window(Runtime& rt, std::string_view input_var) {
  const bool colar = rt.pub.COLAR;
  const Palette& p = rt.pub.colours;
  const ColourPair frame{colar ? p.LCYAN : p.WHITE, colar ? p.GREEN : p.GREY};
  const ColourPair text = colar ? ColourPair{p.WHITE, p.GREEN} : ColourPair{p.BLACK, p.GREY};
  DWINDOW(rt, {.rect = {kTop, kLeft, kBottom, kRight},
               .FRAME = 1,
               .colour = frame,
               .SHADOW = 2,
               .LBL = std::string(kTitle)});
  // The cursor stays off after this returns; HELP's SavedCursor gives it back.
  rt.screen.cursor_on(false);
  rt.screen.say_in(kBottom, 8, kExitHint, frame);
  if (rt.pub.HELPON) {
    show_page(rt, input_var, text);
  } else {
    BEEP(rt, 1);
    rt.screen.say_in(6, 5, kNoHelpFile, text);
  }
}

}  // namespace reelix
