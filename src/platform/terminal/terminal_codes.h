// TerminalCodes: the control strings the screen painter sends, read once from the
// terminal's description (terminfo, loaded by the curses session): cursor addressing,
// clearing, the scroll region, the cursor's visibility and one string per PC attribute.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/cell_colours.h"

namespace reelix {

struct TerminalCodes {
  std::string reset;          // every attribute off: the terminal's own colours
  std::string clear;          // clears the screen, cursor to the top left
  std::string hide;           // cursor invisible; empty where the terminal cannot hide it
  std::string show;           // cursor normal
  std::string move_format;    // terminfo cup
  std::string region_format;  // terminfo csr; may be empty
  // terminfo ech, where the terminal erases in the current background colour (bce);
  // else empty.
  std::string erase_format;
  // Writing the last column of the bottom row scrolls the screen: the terminal wraps
  // at once (auto margins without the eat-newline glitch).
  bool last_cell_scrolls = false;
  // For each PC attribute: everything reset, then the attributes and colours it shows
  // as (cell_colours), so that one string sets a cell's look whatever came before.
  std::array<std::string, 256> attr;
  // Its colours alone (empty on a terminal without colours), and its modes: bold 1,
  // blink 2, reverse 4.
  std::array<std::string, 256> foreground;
  std::array<std::string, 256> background;
  std::array<std::uint8_t, 256> modes{};

  // What turns the look of attribute `from` (-1: not known) into that of `to`: only
  // the colours that differ while the modes stay, else the whole of attr[to].
  std::string change(int from, std::uint8_t to) const;
  std::string cursor_to(int row, int col) const;
  // The scroll region over rows 0 .. rows - 1; empty without one.
  std::string region(int rows) const;
  // Blanks `n` cells from the cursor on in the current colours, leaving the cursor.
  std::string erase(int n) const;

  // From the terminal description now current, for a terminal of `depth` colours.
  static TerminalCodes from_terminfo(ColourDepth depth);
};

// A string capability the description has: terminfo marks a cancelled one with the
// address -1.
bool cap_present(const char* cap);

// A terminfo string without its padding marks ("$<5>"): the terminals this
// runs on use flow control or need none.
std::string without_padding(const char* cap);

}  // namespace reelix
