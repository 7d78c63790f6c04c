// The original found the adapter class, the text buffer segment and the active page
// before each call, drew through the video BIOS or straight into the buffer, and
// waited for the retrace on CGA cards. A terminal has one buffer and no retrace, so
// those steps are gone; both ways of writing a cell give the same cells here.
#include "devices/video.h"

#include <variant>

#include "devices/arguments.h"
#include "devices/colour_string.h"
#include "devices/screen_rect.h"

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

void NEWCOLOR(Runtime& rt, int top, int left, int bottom, int right, std::string_view colour,
              bool /*direct*/) {
  auto in_byte = [](int v) { return v >= 0 && v <= 255; };
  if (!in_byte(top) || !in_byte(left) || !in_byte(bottom) || !in_byte(right)) return;
  ScreenRect rect{top, left, bottom, right};
  if (!rect.valid()) return;
  auto attr = colour_string_attribute(colour);
  if (!attr) return;
  VideoBuffer& video = rt.screen.video();
  for (int r = rect.top; r <= rect.bottom; ++r)
    for (int c = rect.left; c <= rect.right; ++c) video.put_attr(r, c, *attr);
}

bool SNOW(Runtime& rt, std::optional<bool> flag) {
  bool writes_did_not_wait = !rt.devices.snow_wait;
  if (flag) rt.devices.snow_wait = !*flag;
  return writes_did_not_wait;
}

namespace builtin {

std::optional<Value> GETCOLOR(Runtime& rt, const Args& args) {
  std::optional<std::string> colour;
  const std::size_t n = args.size();
  if ((n == 2 || n == 3) && is_number(args[0]) && is_number(args[1]) &&
      (n == 2 || is_logical(args[2]))) {
    colour =
        reelix::GETCOLOR(rt, int_arg(args, 0), int_arg(args, 1), n == 3 && logical_arg(args, 2));
  } else if (n == 1 && is_logical(args[0])) {
    colour = reelix::GETCOLOR(rt, logical_arg(args, 0));
  } else {
    colour = reelix::GETCOLOR(rt, false);
  }
  if (!colour) return std::nullopt;
  return Value{*colour};
}

std::optional<Value> NEWCOLOR(Runtime& rt, const Args& args) {
  const std::size_t n = args.size();
  if (n != 5 && n != 6) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i)
    if (!is_number(args[i])) return std::nullopt;
  if (!is_text(args[4]) || (n == 6 && !is_logical(args[5]))) return std::nullopt;
  reelix::NEWCOLOR(rt, int_arg(args, 0), int_arg(args, 1), int_arg(args, 2), int_arg(args, 3),
                   text_arg(args, 4), n == 5 || logical_arg(args, 5));
  return std::nullopt;
}

std::optional<Value> SNOW(Runtime& rt, const Args& args) {
  std::optional<bool> flag;
  if (!args.empty() && is_logical(args[0])) flag = logical_arg(args, 0);
  return Value{reelix::SNOW(rt, flag)};
}

}  // namespace builtin

}  // namespace reelix
