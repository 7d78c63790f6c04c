/*
 * Looks up text variables by name, locals first and then outward; names must match exactly, case
 * included, and the caller gets a copy.
 */
#include "services/publics.h"

#include <utility>

namespace reelix {

std::optional<std::string> Publics::text_variable(std::string_view n) const {
  const std::pair<std::string_view, const std::string*> table[] = {
      {"DRIVE", &DRIVE},
      {"VER", &VER},
      {"USR_DEF1", &USR_DEF1},
      {"USR_DEF2", &USR_DEF2},
  };
  for (const auto& [name, value] : table)
    if (name == n) return *value;
  return std::nullopt;
}

// A local hides an outer variable of the same name.
std::optional<std::string> LocalScope::text_variable(std::string_view n) const {
  for (const auto& [name, value] : vars_)
    if (name == n) return value;
  return outer_.text_variable(n);
}

}  // namespace reelix
