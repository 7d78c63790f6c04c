// Button edges as the toolkit's polling loops see them: a button is released when it
// was down on the previous pass and is up on this one; both are released when both
// were down before and are not both down now.
#pragma once

namespace reelix {

struct ButtonState {
  bool left = false;
  bool right = false;
};

struct ButtonEdges {
  bool left_released = false;
  bool right_released = false;
  bool both_released = false;
};

inline ButtonEdges button_edges(ButtonState before, ButtonState now) {
  return {before.left && !now.left, before.right && !now.right,
          before.left && before.right && !(now.left && now.right)};
}

}  // namespace reelix
