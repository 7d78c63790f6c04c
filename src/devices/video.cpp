// The original found the adapter class, the text buffer segment and the active page
// before each call, drew through the video BIOS or straight into the buffer, and
// waited for the retrace on CGA cards. A terminal has one buffer and no retrace, so
// those steps are gone; both ways of writing a cell give the same cells here.
#include "devices/video.h"

#include <cstdint>

#include "devices/colour_string.h"
#include "devices/device_state.h"
#include "services/rect.h"
#include "services/runtime.h"

namespace reelix {

namespace {

std::uint8_t swap_colours(std::uint8_t a) {
  return static_cast<std::uint8_t>((a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07));
}

}  // namespace

std::optional<std::string> GETCOLOR(Runtime& rt, int row, int col, bool swap) {
  const VideoBuffer& video = rt.screen.video();
  if (!VideoBuffer::on_screen(row, col)) return std::nullopt;
  std::uint8_t attr = video.at(row, col).attr;
  return attribute_colour_string(swap ? swap_colours(attr) : attr);
}

std::optional<std::string> GETCOLOR(Runtime& rt, bool swap) {
  return GETCOLOR(rt, rt.screen.row(), rt.screen.col(), swap);
}

namespace {

void recolour(Runtime& rt, const Rect& rect, std::uint8_t attr) {
  auto in_byte = [](int v) { return v >= 0 && v <= 255; };
  if (!in_byte(rect.top) || !in_byte(rect.left) || !in_byte(rect.bottom) || !in_byte(rect.right))
    return;
  if (!rect.valid()) return;
  VideoBuffer& video = rt.screen.video();
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right; ++c) video.put_attr(r, c, attr);
}

}  // namespace

void NEWCOLOR(Runtime& rt, int top, int left, int bottom, int right, std::string_view colour,
              bool /*direct*/) {
  if (auto attr = colour_string_attribute(colour)) recolour(rt, {top, left, bottom, right}, *attr);
}

void NEWCOLOR(Runtime& rt, int top, int left, int bottom, int right, ColourPair colour,
              bool /*direct*/) {
  recolour(rt, {top, left, bottom, right}, colour.attribute());
}

bool SNOW(Runtime& rt, std::optional<bool> flag) {
  bool writes_did_not_wait = !device_state(rt).snow_wait;
  if (flag) device_state(rt).snow_wait = !*flag;
  return writes_did_not_wait;
}

}  // namespace reelix
