/*
 * Compares texts as views, without copying them; the exact setting chooses between a prefix test
 * and one that ignores trailing blanks.
 */
#include "services/compare.h"

namespace reelix {

namespace {
std::string_view without_trailing_blanks(std::string_view s) {
  std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}
}  // namespace

bool equals(const Settings& settings, std::string_view a, std::string_view b) {
  if (settings.exact) return exactly_equals(a, b);
  // substr() stops at the end of a shorter a, so "AB" = "ABC" fails.
  return a.substr(0, b.size()) == b;
}

bool exactly_equals(std::string_view a, std::string_view b) {
  return without_trailing_blanks(a) == without_trailing_blanks(b);
}

}  // namespace reelix
