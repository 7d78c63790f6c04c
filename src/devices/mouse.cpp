// The original called the DOS mouse driver, whose coordinates are 8 units to a text
// cell; the terminal reports cells, so rows and columns are used throughout and the
// driver's clipping to its limits becomes a clamp of what is reported.
#include "devices/mouse.h"

#include <algorithm>

#include "devices/device_state.h"
#include "services/runtime.h"

namespace reelix {

namespace {

// A terminal mouse reports three buttons.
constexpr int kTerminalButtons = 3;
constexpr int kCentreRow = 12;  // the driver's default place: the middle of 640 x 200
constexpr int kCentreCol = 40;

MouseArea area(const Runtime& rt) {
  return device_state(rt).mouse_area.value_or(MouseArea{});
}

int clamp_row(const Runtime& rt, int row) {
  MouseArea a = area(rt);
  return std::clamp(row, a.top, a.bottom);
}

int clamp_col(const Runtime& rt, int col) {
  MouseArea a = area(rt);
  return std::clamp(col, a.left, a.right);
}

}  // namespace

bool ISMOUSE(Runtime& rt) {
  return rt.platform.console && rt.platform.console->has_mouse();
}

int MRESET(Runtime& rt) {
  if (!ISMOUSE(rt)) return 0;
  device_state(rt).mouse_area.reset();
  device_state(rt).pointer_visible = 0;
  rt.keyboard.place_mouse({kCentreRow, kCentreCol});
  return kTerminalButtons;
}

void MHIDE(Runtime& rt) {
  // Nothing draws the pointer on a terminal, so hiding is only the flag.
  if (device_state(rt).pointer_visible == 1) device_state(rt).pointer_visible = 0;
}

int MROW(Runtime& rt) {
  return clamp_row(rt, rt.keyboard.mouse().row);
}

int MCOL(Runtime& rt) {
  return clamp_col(rt, rt.keyboard.mouse().col);
}

bool MLEFT(Runtime& rt) {
  return rt.keyboard.mouse().left;
}

bool MRIGHT(Runtime& rt) {
  return rt.keyboard.mouse().right;
}

void MTOPOS(Runtime& rt, int row, int col) {
  rt.keyboard.place_mouse({clamp_row(rt, row), clamp_col(rt, col)});
}

void MAREA(Runtime& rt, int top, int left, int bottom, int right) {
  // As the driver does, a minimum above its maximum is taken the other way round, and
  // the limits stay inside the screen.
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  MouseArea a;
  a.top = std::clamp(top, 0, kRows - 1);
  a.bottom = std::clamp(bottom, 0, kRows - 1);
  a.left = std::clamp(left, 0, kCols - 1);
  a.right = std::clamp(right, 0, kCols - 1);
  device_state(rt).mouse_area = a;
}

}  // namespace reelix
