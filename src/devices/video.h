// Cell colours and scrolling below the screen services: GETCOLOR reads a cell's colour
// as a colour string, NEWCOLOR recolours a rectangle keeping its characters, VSCROLL
// scrolls a rectangle, SNOW keeps the retrace switch. Bad arguments change nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/colour_values.h"

namespace reelix {

struct Runtime;

// The colour of the cell at (row, col), or at the cursor of rt.screen; `swap` trades
// foreground and background. Nothing off the screen.
std::optional<std::string> GETCOLOR(Runtime& rt, int row, int col, bool swap = false);
std::optional<std::string> GETCOLOR(Runtime& rt, bool swap = false);

// Gives every cell of the rectangle the attribute of `colour`'s first pair. Refused
// (nothing changes) for a rectangle off the screen or upside down, or a bad colour.
// `direct` chose between two equal ways of writing the cells on the original machine.
void NEWCOLOR(Runtime& rt, int top, int left, int bottom, int right, std::string_view colour,
              bool direct = true);
// The same for a colour the program holds as a value.
void NEWCOLOR(Runtime& rt, int top, int left, int bottom, int right, ColourPair colour,
              bool direct = true);

// Scrolls the rectangle by `count` lines ("u", "d") or columns ("l", "r"), case
// ignored; count 0, or more than the rectangle holds, blanks it all. Freed cells are
// blanks in `colour`, or without one in the attribute of the top-left cell. Each number
// counts by its low byte.
void VSCROLL(Runtime& rt, int top, int left, int bottom, int right, int count,
             std::string_view direction, std::optional<std::string_view> colour = std::nullopt);

// With a flag, false makes screen writes wait for the retrace, true writes at once.
// Returns true when writes did not wait before the call.
bool SNOW(Runtime& rt, std::optional<bool> flag = std::nullopt);

}  // namespace reelix
