// Colour strings of the video routines, in both directions: "W+/R" to an attribute
// byte (only the first pair counts, any unknown character makes it invalid) and an
// attribute byte back to a lower-case string such as "+w/b" or "*n/w". The program's
// own colours are values (services/colour_values.h): this is the one reading of colour text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelix {

// Nothing when the string is empty or holds a character other than n b g r w + *
// before its first comma.
std::optional<std::uint8_t> colour_string_attribute(std::string_view colour);
std::string attribute_colour_string(std::uint8_t attr);

}  // namespace reelix
