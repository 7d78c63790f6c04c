/*
 * Plays the opening animation and turns the stroke patterns of the title into shaded letters.
 * COVER draws the panel, slides it out of the way and puts the letters above it, taking them from
 * title_glyphs, which runs shade over every body once. The status line depends on the help and
 * mouse checks made just before it, and the help texts load while it is in view.
 */
#include "startup/opening_screen.h"

#include <string_view>

#include "devices/mouse.h"
#include "devices/sound.h"
#include "help/help_loader.h"
#include "services/runtime.h"
#include "toolkit/current_colour.h"
#include "toolkit/pad.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

// Letter bodies: strokes two cells wide ('#'), five rows by eight columns. The drop
// shadow is worked out from them, one cell to the right and half a row down.
constexpr std::array<std::array<const char*, 5>, 6> kBodies = {{
    {"######  ", "##    ##", "######  ", "##  ##  ", "##    ##"},  // R
    {"########", "##      ", "######  ", "##      ", "########"},  // E
    {"########", "##      ", "######  ", "##      ", "########"},  // E
    {"##      ", "##      ", "##      ", "##      ", "########"},  // L
    {" ###### ", "   ##   ", "   ##   ", "   ##   ", " ###### "},  // I
    {"##    ##", " ##  ## ", "   ##   ", " ##  ## ", "##    ##"},  // X
}};

constexpr unsigned char kStroke = 0xB0;     // light shade
constexpr unsigned char kFull = 0xDB;       // shadow beside a stroke
constexpr unsigned char kLowerHalf = 0xDC;  // the top of a right-hand edge
constexpr unsigned char kUpperHalf = 0xDF;  // along the bottom

// Strokes win over shadow, and a right-hand edge wins over a bottom one. For L, row 0 has strokes
// in columns 0 and 1; column 2 gets the lower half, since no stroke lies above its neighbour, and
// from row 1 on the full block. Row 5, below the last stroke row, becomes upper halves in columns
// 0 to 8.
Glyph shade(const std::array<const char*, 5>& body) {
  // Outside the 5 by 8 body counts as blank, so the loops may ask for row -1, column -1 and the
  // extra shadow row and column.
  auto stroke = [&body](int r, int c) {
    if (r < 0 || r >= 5 || c < 0 || c >= 8) return false;
    const std::string_view row = body[static_cast<std::size_t>(r)];
    return row[static_cast<std::size_t>(c)] == '#';
  };
  Glyph g;
  for (int r = 0; r < kGlyphRows; ++r) {
    std::string& line = g[static_cast<std::size_t>(r)];
    for (int c = 0; c < kGlyphCols; ++c) {
      unsigned char ch = ' ';
      if (stroke(r, c)) {
        ch = kStroke;
      } else if (stroke(r, c - 1)) {
        ch = stroke(r - 1, c - 1) ? kFull : kLowerHalf;
      } else if (stroke(r - 1, c) || stroke(r - 1, c - 1)) {
        ch = kUpperHalf;
      }
      line.push_back(static_cast<char>(ch));
    }
  }
  return g;
}

// Blanks are skipped, so what is already on the screen shows between the strokes. Row 0 lands on
// screen row 3.
void draw_glyph(Runtime& rt, const Glyph& g, int col) {
  for (int r = 0; r < kGlyphRows; ++r) {
    const std::string& line = g[static_cast<std::size_t>(r)];
    for (int c = 0; c < kGlyphCols; ++c)
      if (line[static_cast<std::size_t>(c)] != ' ')
        rt.screen.say(3 + r, col + c, line.substr(static_cast<std::size_t>(c), 1));
  }
}

std::string on_off(bool on) {
  return on ? "On)" : "Off)";
}

}  // namespace

const std::array<Glyph, 6>& title_glyphs() {
  static const std::array<Glyph, 6> glyphs = [] {
    std::array<Glyph, 6> g;
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = shade(kBodies[i]);
    return g;
  }();
  return glyphs;
}

void COVER(Runtime& rt) {
  Proc proc(rt.procs, "COVER");
  const Palette& p = rt.pub.colours;
  WHOOSH(rt, "u");
  DWINDOW(rt, {.rect = {0, 0, 24, 79}, .FRAME = 1, .colour = {p.WHITE, p.BLUE}, .SHADOW = 0});
  DWINDOW(rt, {.rect = {8, 9, 14, 70}, .FRAME = 1, .colour = {p.RED, p.GREY}, .SHADOW = 2});
  rt.screen.cursor_on(false);
  WAITASEC(rt, 0.5);
  use_colour(rt, {p.WHITE, p.BLUE});
  WAITASEC(rt, 1.5);
  // Four steps of one row take the panel's top from row 8 to row 12, clear of the letters, which
  // fill rows 3 to 8. The region starts at the panel's current top each time.
  for (int r = 8; r < 12; ++r) {
    rt.screen.scroll({r, 7, r + 11, 72}, -1);
    WAITASEC(rt, 0.02);
  }
  WAITASEC(rt, 0.5);
  const auto& glyphs = title_glyphs();
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0) WAITASEC(rt, 0.5);
    draw_glyph(rt, glyphs[i], kGlyphColumns[i]);
  }

  check_help_file(rt);
  // The driver is reset only when ISMOUSE finds one; both must succeed for "On".
  const bool mouse = ISMOUSE(rt) && MRESET(rt) != 0;
  const std::string status = "  Mouse Driver (" + on_off(mouse) + std::string(6, ' ') +
                             "  OnLine Help (" + on_off(rt.pub.HELPON) + "  ";
  rt.screen.say_in(24, CENTER(status), status, {p.RED, p.GREY});
  rt.screen.move_to(0, 0);
  use_colour(rt, {p.CYAN, p.BLACK});
  load_help_texts(rt);

  rt.keyboard.inkey_wait(2);
  rt.screen.cursor_on(true);
}

}  // namespace reelix
