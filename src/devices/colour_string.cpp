/*
 * Converts colour text to a text attribute byte and back, both ways resting on one layout:
 * foreground in bits 0-2, intensity in bit 3, background in bits 4-6, blink in bit 7.
 */
#include "devices/colour_string.h"

namespace reelix {

namespace {

std::optional<std::uint8_t> letter_value(char c) {
  switch (c) {
    case 'n':
      return 0x00;
    case 'b':
      return 0x01;
    case 'g':
      return 0x02;
    case 'r':
      return 0x04;
    case 'w':
      return 0x07;
    case '+':
      return 0x08;
    case '*':
      return 0x80;
    default:
      return std::nullopt;
  }
}

const char* colour_name(unsigned colour) {
  static const char* const names[8] = {"n", "b", "g", "bg", "r", "rb", "gr", "w"};
  return names[colour & 7U];
}

}  // namespace

std::optional<std::uint8_t> colour_string_attribute(std::string_view colour) {
  // Only an empty string is refused here; "/" or "," alone passes and gives 0.
  if (colour.empty()) return std::nullopt;
  unsigned attr = 0;
  bool background = false;
  // Values are ORed, so order within a side is free: "W+/R" gives 7 | 8 = 0x0F, then 4 << 4,
  // together 0x4F.
  for (char raw : colour) {
    char c = (raw >= 'A' && raw <= 'Z') ? static_cast<char>(raw - 'A' + 'a') : raw;
    if (c == ',') break;  // the enhanced pair of a full colour setting is not used here
    if (c == '/') {
      background = true;
      continue;
    }
    auto value = letter_value(c);
    if (!value) return std::nullopt;
    if (!background)
      attr |= *value;
    else if (*value <= 7)  // intensity and blink have no place on the background side
      attr |= static_cast<unsigned>(*value) << 4;
  }
  return static_cast<std::uint8_t>(attr);
}

std::string attribute_colour_string(std::uint8_t attr) {
  std::string s;
  if ((attr & 0x80) != 0) s += '*';
  if ((attr & 0x08) != 0) s += '+';
  s += colour_name(attr);
  s += '/';
  // The shift leaves blink in bit 3, which colour_name masks off: 0x9F gives 9, named "b".
  s += colour_name(static_cast<unsigned>(attr) >> 4);
  return s;
}

}  // namespace reelix
