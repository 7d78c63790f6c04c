// Key scripts for form tests: a sequence of typed text and key codes written as one
// list, {"ab", key::left, "c", key::enter}.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace reelix::testing {

struct Keys {
  std::vector<int> codes;
  // cppcheck-suppress noExplicitConstructor
  Keys(int code) : codes{code} {}  // NOLINT(google-explicit-constructor): list syntax
  // Codes already made, such as typed_keys() of UTF-8 text.
  // cppcheck-suppress noExplicitConstructor
  Keys(std::vector<int> made) : codes(std::move(made)) {}  // NOLINT(google-explicit-constructor)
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
