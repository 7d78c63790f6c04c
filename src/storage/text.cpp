#include "storage/text.h"

#include <algorithm>

namespace reelix {

void append_upper(std::string& out, std::string_view s) {
  const std::size_t at = out.size();
  out += s;
  cp437::fold_bytes(out.data() + at, out.data() + out.size(), cp437::kByteTables.upper);
}

std::string upper(std::string_view s) {
  std::string out;
  append_upper(out, s);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return lower(c); });
  return out;
}

std::string ltrim(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string{} : std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
  std::size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string{} : std::string(s.substr(0, i + 1));
}

std::string trim(std::string_view s) {
  return ltrim(rtrim(s));
}

}  // namespace reelix
