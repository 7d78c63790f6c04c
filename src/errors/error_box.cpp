/*
 * Draws a fault report as a framed window with a small picture at the left and up to four messages
 * beside and below it. The messages are shortened first, then the window, the picture and the
 * texts are drawn in that order, because each lands inside the one before. The TRY flag then
 * decides whether control returns to the caller or leaves by a ProgramEnd exception.
 */
#include "errors/error_box.h"

#include <string_view>

#include "devices/sound.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

// The little picture of a screen at the box's left, drawn from column 22.
std::string picture_row(int row) {
  auto rep = [](char c, int n) { return std::string(static_cast<std::size_t>(n), c); };
  switch (row) {
    case 8:
      return " \xDA" + rep('\xC4', 9) + "\xBF   *** SYSTEM ERROR ***";
    case 9:
      return " \xB3 " + rep('\xDF', 7) + " \xF0 ";
    case 10:
      return " \xB3    o    \xB3 ";
    case 11:
      return " \xB3" + rep(' ', 9) + "\xB3 ";
    default:
      return " \xC0\xC4\xC4\xDF\xC4\xC4\xC4\xDF\xC4\xC4\xD9 ";
  }
}

// Rows 9 to 11 centre their text in the 20 columns from column 36.
int beside_picture(const std::string& text) {
  // "Printer Error" has 13 characters, so it starts at 36 + 7 / 2 = 39; the odd spare column falls
  // on the right.
  int len = static_cast<int>(text.size());
  return len >= 20 ? 36 : 36 + (20 - len) / 2;
}

// Trimming comes before counting, so outer blanks use up none of the n characters.
std::string cut(const std::string& text, std::size_t n) {
  std::string t = trim(text);
  return t.size() > n ? t.substr(0, n) : t;
}

}  // namespace

std::string ERRORBOX(Runtime& rt, const std::string& ERMSG1, const std::string& ERMSG2,
                     const std::string& ERMSG3, const std::string& ERMSG4, bool TRY) {
  const std::string line1 = cut(ERMSG1, 20);
  const std::string line2 = cut(ERMSG2, 20);
  const std::string line3 = cut(ERMSG3, 34);
  const std::string line4 = "[.." + trim(ERMSG4) + "..]";

  WHOOSH(rt, "u");
  if (rt.pub.COLAR)
    DWINDOW(rt, {.rect = {7, 21, 15, 58},
                 .FRAME = 1,
                 .colour = {code::BG | code::HIGH, code::RB},
                 .SHADOW = 2});
  else
    DWINDOW(rt, {.rect = {7, 21, 15, 58}, .FRAME = 1, .colour = {code::W, code::N}, .SHADOW = 0});
  for (int row = 8; row <= 12; ++row) rt.screen.say(row, 22, picture_row(row));
  rt.screen.say(9, beside_picture(line4), line4);
  rt.screen.say(10, beside_picture(line1), line1);
  rt.screen.say(11, beside_picture(line2), line2);
  rt.screen.say(13, CENTER(line3), line3);

  // Row 14 is written only when the program ends; with TRY true it stays free, and PRINT_ERROR
  // puts its retry question there.
  if (!TRY) {
    rt.screen.say(14, 32, "System Aborted ...");
    rt.screen.move_to(23, 79);
    rt.screen.set_colour(rt.pub.DOSCOLOR);
    rt.screen.cursor_on(true);
    throw ProgramEnd{1, true};
  }
  return {};
}

}  // namespace reelix
