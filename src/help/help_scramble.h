// The light scrambling of REELIX.HLP lines: each byte is combined by exclusive-or with
// a key stream k1 k2 k3, then k1 k2 k3 0 repeated, started anew for every line. The same
// call scrambles and unscrambles, and the result is as long as the input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reelix {

// High bytes, so that scrambled printable text never turns into control bytes that
// other dBASE readers might trip over.
inline constexpr std::array<std::uint8_t, 3> kHelpKey{0xB5, 0xC3, 0x9E};

// The stream byte for position i (0-based) of a line.
std::uint8_t help_key_byte(std::size_t i);

std::string scramble_help_line(std::string_view line);

}  // namespace reelix
