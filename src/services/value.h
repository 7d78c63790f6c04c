// Value: one argument or result of a built-in function as the screen procedures pass
// it: nothing, a number, a logical or a character string. Args is the argument list
// of a call; a function without a result returns no value (std::nullopt).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace reelix {

using Value = std::variant<std::monostate, double, bool, std::string>;
using Args = std::vector<Value>;

inline bool is_number(const Value& v) {
  return std::holds_alternative<double>(v);
}
inline bool is_logical(const Value& v) {
  return std::holds_alternative<bool>(v);
}
inline bool is_text(const Value& v) {
  return std::holds_alternative<std::string>(v);
}

}  // namespace reelix
