/*
 * Turns a colour spec into attribute bytes: parse_colour_spec() drops the blanks, cuts the text at
 * its commas and hands the first two pieces to pair_attribute().
 */
#include "services/colour_spec.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace reelix {

namespace {

// Letters combine by or-ing their values: BG is B | G, GR is G | R.
int letter_value(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'B':
      return 1;
    case 'G':
      return 2;
    case 'R':
      return 4;
    case 'W':
      return 7;
    default:
      return 0;  // N, and anything unknown
  }
}

}  // namespace

std::uint8_t pair_attribute(std::string_view pair) {
  int fg = 0, bg = 0, extra = 0;
  bool back = false;
  for (char c : pair) {
    if (c == '/') {
      back = true;
    } else if (c == '+') {
      extra |= 8;
    } else if (c == '*') {
      extra |= 0x80;
    } else if (back) {
      bg |= letter_value(c);
    } else {
      fg |= letter_value(c);
    }
  }
  // "W+/B" gives fg 7, extra 8 and bg 1, so 16 + 7 + 8 = 0x1F; the flags are or-ed in whichever
  // side of the slash they stood on.
  return static_cast<std::uint8_t>((bg << 4) | fg | extra);
}

ColourPairs parse_colour_spec(std::string_view spec) {
  std::string s;
  std::remove_copy(spec.begin(), spec.end(), std::back_inserter(s), ' ');
  ColourPairs out;
  std::size_t comma = s.find(',');
  // With no comma, npos as the length takes the whole text.
  out.standard = pair_attribute(std::string_view(s).substr(0, comma));
  if (comma != std::string::npos) {
    std::string_view rest = std::string_view(s).substr(comma + 1);
    // Anything after a second comma is dropped.
    out.enhanced = pair_attribute(rest.substr(0, rest.find(',')));
  }
  return out;
}

}  // namespace reelix
