/*
 * Copies a text from left to right in one pass, looking up in the scope each name that follows an
 * ampersand.
 */
#include "services/substitute.h"

#include <cctype>

namespace reelix {

namespace {
bool name_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
}  // namespace

std::string expand(std::string_view text, const Scope& scope) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&' || i + 1 >= text.size() || !name_start(text[i + 1])) {
      out.push_back(text[i++]);
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && name_char(text[end])) ++end;
    std::string name(text.substr(i + 1, end - i - 1));
    // Only the lookup uses capitals; an unknown reference is copied from the text with its own
    // case.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (auto value = scope.text_variable(name)) {
      out += *value;
      // With NAME holding "AB", "&name.1" gives "AB1" and "&name..1" gives "AB.1".
      if (end < text.size() && text[end] == '.') ++end;
    } else {
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

}  // namespace reelix
