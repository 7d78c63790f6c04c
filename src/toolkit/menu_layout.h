// Where DBMENU puts its window: the placement codes 4 (centred low right), 10 (right
// frame at column 75), 15 (centred under the top bar) and 1RRCC (row RR, column CC),
// and the separator line under a heading for each frame style.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

struct MenuLayout {
  int ULR = 0, ULC = 0, LRR = 0, LRC = 0;
  int WINDWID = 0;  // length of an item + 1
  int WINDLEN = 0;  // items + 3 with a heading, + 1 without
  bool heading = false;
  int STARTROW = 0;  // row of the first item
  int STARTCOL = 0;  // column of every item
};

// A heading is shown when, trimmed, it is longer than one character. Throws
// RuntimeFault for a placement code outside the four kinds.
MenuLayout menu_layout(const std::string& header, int items, int item_length, int windpos);

// Left junction, horizontal, right junction for frames 0..4; empty for the others,
// which get no separator.
std::string_view separator_chars(int frame);

}  // namespace reelix
