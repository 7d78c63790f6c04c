#include "services/publics.h"

#include <utility>

namespace reelix {

std::optional<std::string> Publics::text_variable(std::string_view n) const {
  const std::pair<std::string_view, const std::string*> table[] = {
      {"DRIVE", &DRIVE},
      {"DOSCOLOR", &DOSCOLOR},
      {"VER", &VER},
      {"USR_DEF1", &USR_DEF1},
      {"USR_DEF2", &USR_DEF2},
      {"RED", &colours.RED},
      {"LRED", &colours.LRED},
      {"GREEN", &colours.GREEN},
      {"LGREEN", &colours.LGREEN},
      {"BLUE", &colours.BLUE},
      {"LBLUE", &colours.LBLUE},
      {"PURPLE", &colours.PURPLE},
      {"LPURPLE", &colours.LPURPLE},
      {"BROWN", &colours.BROWN},
      {"YELLOW", &colours.YELLOW},
      {"CYAN", &colours.CYAN},
      {"LCYAN", &colours.LCYAN},
      {"BLACK", &colours.BLACK},
      {"WHITE", &colours.WHITE},
      {"GREY", &colours.GREY},
      {"GRAY", &colours.GRAY},
      {"BLINK", &colours.BLINK},
      {"HINT", &colours.HINT},
  };
  for (const auto& [name, value] : table)
    if (name == n) return *value;
  return std::nullopt;
}

std::optional<std::string> LocalScope::text_variable(std::string_view n) const {
  for (const auto& [name, value] : vars_)
    if (name == n) return value;
  return outer_.text_variable(n);
}

}  // namespace reelix
