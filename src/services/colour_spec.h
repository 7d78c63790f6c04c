// Colour specs: "W+/B,N/W" is the standard pair then the enhanced pair. Codes N B G BG
// R RB GR W, "+" intensity, "*" blink; blanks are ignored and "+"/"*" written on the
// background side apply to the foreground. Attributes are background * 16 + foreground
// (+ 128 for blink).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace reelix {

struct ColourPairs {
  std::uint8_t standard = 0x07;
  std::optional<std::uint8_t> enhanced;  // absent when the spec has a single pair
};

// The attribute of one pair "FG/BG"; unknown letters count for nothing.
std::uint8_t pair_attribute(std::string_view pair);
ColourPairs parse_colour_spec(std::string_view spec);

}  // namespace reelix
