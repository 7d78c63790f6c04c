/*
 * Fits texts to fixed screen widths, counting one column for each byte.
 */
#include "toolkit/pad.h"

namespace reelix {

std::string PADFUNC(std::string_view PAD_STR, int PAD_LEN, bool ADD_TWO) {
  const int width = ADD_TWO ? PAD_LEN + 2 : PAD_LEN;
  // "ABC" with PAD_LEN 6 and ADD_TWO has a field of 8, so d is 5: two blanks go left and three
  // right.
  const int d = width - static_cast<int>(PAD_STR.size());
  if (d <= 0) return std::string(PAD_STR);
  const int left = d / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + std::string(PAD_STR) +
         std::string(static_cast<std::size_t>(d - left), ' ');
}

std::string PAD(std::string_view STR, int WIDTH) {
  if (WIDTH <= 0) return {};
  const auto width = static_cast<std::size_t>(WIDTH);
  if (STR.size() > width) return std::string(STR.substr(0, width));
  return std::string(STR) + std::string(width - STR.size(), ' ');
}

int CENTER(std::string_view STRING) {
  const int len = static_cast<int>(STRING.size());
  // A text of 80 bytes or more starts at column 0, so the result is not negative.
  return len < 80 ? (80 - len) / 2 : 0;
}

}  // namespace reelix
