#include "help/help_scramble.h"

namespace reelix {

std::uint8_t help_key_byte(std::size_t i) {
  if (i < kHelpKey.size()) return kHelpKey[i];
  // After the first three bytes the stream runs in groups of four: the key, then a zero
  // that leaves every fourth byte (the 7th, 11th, 15th ... of the line) as it is.
  std::size_t j = (i - kHelpKey.size()) % (kHelpKey.size() + 1);
  return j < kHelpKey.size() ? kHelpKey[j] : 0;
}

std::string scramble_help_line(std::string_view line) {
  std::string out(line);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ help_key_byte(i));
  return out;
}

}  // namespace reelix
