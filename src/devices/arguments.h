// How the device routines read dynamically typed arguments: numbers become whole
// numbers by dropping the fraction, saturating at the int range (NaN counts as 0).
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <variant>

#include "services/value.h"

namespace reelix {

inline int whole_number(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Argument `i` as a whole number; a missing or non-numeric one counts as 0.
inline int int_arg(const Args& args, std::size_t i) {
  if (i >= args.size() || !is_number(args[i])) return 0;
  return whole_number(std::get<double>(args[i]));
}

inline bool logical_arg(const Args& args, std::size_t i) {
  return std::get<bool>(args[i]);
}
inline const std::string& text_arg(const Args& args, std::size_t i) {
  return std::get<std::string>(args[i]);
}

}  // namespace reelix
