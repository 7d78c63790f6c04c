/*
 * Builds the control strings for the 256 attributes in advance from terminfo capabilities looked
 * up by name. from_terminfo() needs a terminal description already loaded, since tigetstr() and
 * tigetflag() ask the current one. Cursor, region and erase formats are stored without padding and
 * filled in at each call; change() only compares and joins finished strings.
 */
#include "platform/terminal/terminal_codes.h"

#include <curses.h>

#include <cstring>

namespace reelix {

namespace {

std::string cap(const char* name) {
  return without_padding(tigetstr(name));
}

// tigetflag() gives -1 for a name that is no boolean capability, which a plain truth test would
// take for yes.
bool flag(const char* name) {
  return tigetflag(name) > 0;
}

std::string formatted(const std::string& format, int a, int b) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), a, b);
  // tiparm() returns a buffer that a later call may overwrite, so the result is copied at once.
  return cap_present(s) ? std::string(s) : std::string();
}

std::string formatted(const char* name, int a) {
  const char* format = tigetstr(name);
  if (!cap_present(format)) return {};
  return without_padding(tiparm(format, a));
}

std::string foreground_of(const CellColours& c, ColourDepth depth) {
  if (depth == ColourDepth::none) return {};
  // The older capabilities count colours in the PC's order (1 blue, 4 red).
  if (cap_present(tigetstr("setaf"))) return formatted("setaf", c.fg);
  return formatted("setf", pc_to_ansi(c.fg));
}

std::string background_of(const CellColours& c, ColourDepth depth) {
  if (depth == ColourDepth::none) return {};
  if (cap_present(tigetstr("setab"))) return formatted("setab", c.bg);
  return formatted("setb", pc_to_ansi(c.bg));
}

std::string modes_of(const CellColours& c) {
  std::string s = cap("sgr0");
  if (c.bold) s += cap("bold");
  if (c.blink) s += cap("blink");
  if (c.reverse) s += cap("rev");
  return s;
}

}  // namespace

bool cap_present(const char* cap) {
  return cap != nullptr &&
         cap != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

std::string without_padding(const char* cap) {
  if (!cap_present(cap)) return {};
  std::string s;
  for (const char* p = cap; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        // p rests on the '>' and the loop's own step passes it; a "$<" that is never closed is
        // copied as text.
        p = end;
        continue;
      }
    }
    s.push_back(*p);
  }
  return s;
}

std::string TerminalCodes::change(int from, std::uint8_t to) const {
  // The range test comes first, so -1 never becomes an index. When modes differ the whole string
  // is sent: its leading reset turns old modes off and may drop the colours too.
  if (from < 0 || from > 255 || modes[static_cast<std::size_t>(from)] != modes[to]) return attr[to];
  const auto f = static_cast<std::size_t>(from);
  std::string s;
  if (foreground[f] != foreground[to]) s += foreground[to];
  if (background[f] != background[to]) s += background[to];
  return s;
}

std::string TerminalCodes::cursor_to(int row, int col) const {
  return formatted(move_format, row, col);
}

std::string TerminalCodes::region(int rows) const {
  // Rows count from 0, so 25 rows give the bounds 0 and 24.
  return formatted(region_format, 0, rows - 1);
}

std::string TerminalCodes::erase(int n) const {
  return formatted(erase_format, n, 0);
}

TerminalCodes TerminalCodes::from_terminfo(ColourDepth depth) {
  TerminalCodes c;
  c.reset = cap("sgr0");
  c.clear = cap("clear");
  c.hide = cap("civis");
  c.show = cap("cnorm");
  c.move_format = cap("cup");
  c.region_format = cap("csr");
  if (flag("bce")) c.erase_format = cap("ech");
  c.last_cell_scrolls = flag("am") && !flag("xenl");
  for (std::size_t a = 0; a < c.attr.size(); ++a) {
    const CellColours look = cell_colours(static_cast<std::uint8_t>(a), depth);
    c.foreground[a] = foreground_of(look, depth);
    c.background[a] = background_of(look, depth);
    // Bold with reverse gives 1 | 4 = 5, so comparing one byte tells change() whether a reset is
    // needed.
    c.modes[a] = static_cast<std::uint8_t>((look.bold ? 1 : 0) | (look.blink ? 2 : 0) |
                                           (look.reverse ? 4 : 0));
    c.attr[a] = modes_of(look) + c.foreground[a] + c.background[a];
  }
  return c;
}

}  // namespace reelix
