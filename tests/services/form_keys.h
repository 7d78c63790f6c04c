// Key scripts for form tests: a sequence of typed text and key codes written as one
// list, {"ab", key::left, "c", key::enter}.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace reelix::testing {

struct Keys {
  std::vector<int> codes;
  // cppcheck-suppress noExplicitConstructor
  Keys(int code) : codes{code} {}  // NOLINT(google-explicit-constructor): list syntax
  // cppcheck-suppress noExplicitConstructor
  Keys(const char* typed) {  // NOLINT(google-explicit-constructor): list syntax
    const std::string_view text(typed);
    std::transform(text.begin(), text.end(), std::back_inserter(codes),
                   [](char c) { return static_cast<unsigned char>(c); });
  }
};

inline std::vector<int> keys(std::initializer_list<Keys> parts) {
  std::vector<int> out;
  for (const Keys& k : parts) out.insert(out.end(), k.codes.begin(), k.codes.end());
  return out;
}

}  // namespace reelix::testing
