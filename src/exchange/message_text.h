// The lines the command-line runs write on standard error, made so that they cannot
// harm the terminal they land on: every control character and every byte that is no
// UTF-8 shown as U+XXXX (a stray byte as U+FFFD), values quoted and cut, counts with
// the noun in the right number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace reelix {

// The text with each control character as "U+001B" and each byte that starts no UTF-8
// character as "U+FFFD"; printable text is kept as it is.
std::string terminal_safe(std::string_view text);
// A value in double quotes for a message, cut after `most` characters with "…".
inline constexpr std::size_t kQuotedMost = 40;
std::string quoted_value(std::string_view value, std::size_t most = kQuotedMost);
// "1 entry", "2 entries".
std::string count_of(std::uint64_t n, std::string_view one, std::string_view many);
// "reelix: " and the text made safe, as one line on `err`.
void say(std::ostream& err, std::string_view text);

}  // namespace reelix
