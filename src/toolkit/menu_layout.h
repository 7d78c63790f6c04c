// Where DBMENU puts its window: a Placement (centred under the top bar, top right with
// the right frame at column 75, the middle of the right half, or a top-left corner
// given by row and column), and the separator line under a heading for each frame style.
#pragma once

#include <string>
#include <string_view>

#include "services/rect.h"

namespace reelix {

class Placement {
 public:
  // The top-left corner at (row, col); it must lie on the screen.
  static constexpr Placement at(int row, int col) { return {Kind::corner, {row, col}}; }
  // Row 3, centred across the screen: the main menu.
  static constexpr Placement centred() { return {Kind::centred, {}}; }
  // Row 2, the right frame at column 75: the record form's pick lists.
  static constexpr Placement top_right() { return {Kind::top_right, {}}; }
  // Centred down the screen and on column 60, or against the right edge when the
  // window is 40 columns wide or more.
  static constexpr Placement right_half() { return {Kind::right_half, {}}; }

  enum class Kind { corner, centred, top_right, right_half };
  Kind kind() const { return kind_; }
  int row() const { return corner_.row; }
  int col() const { return corner_.col; }

 private:
  constexpr Placement(Kind kind, Point corner) : kind_(kind), corner_(corner) {}
  Kind kind_;
  Point corner_;
};

struct MenuLayout {
  int ULR = 0, ULC = 0, LRR = 0, LRC = 0;
  int WINDWID = 0;  // length of an item + 1
  int WINDLEN = 0;  // items + 3 with a heading, + 1 without
  bool heading = false;
  int STARTROW = 0;  // row of the first item
  int STARTCOL = 0;  // column of every item
};

// How many items a menu has, and how long each is.
struct MenuSize {
  int items = 0;
  int item_length = 0;
};

// A heading is shown when, trimmed, it is longer than one character. Throws
// RuntimeFault for a corner off the screen.
MenuLayout menu_layout(const std::string& header, MenuSize size, Placement windpos);

// Left junction, horizontal, right junction for frames 0..4; empty for the others,
// which get no separator.
std::string_view separator_chars(int frame);

}  // namespace reelix
