#include "toolkit/input_step.h"

#include <utility>

#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "services/runtime.h"

namespace reelix {

InputStep::InputStep(Runtime& rt, std::string help_caller, std::optional<Rect> items)
    : rt_(rt), help_caller_(std::move(help_caller)), items_(items) {
  mouse_ = ISMOUSE(rt_) && MRESET(rt_) != 0;
  if (mouse_) {
    row_ = MROW(rt_);
    col_ = MCOL(rt_);
  }
}

InputStep::~InputStep() {
  if (mouse_) {
    MHIDE(rt_);
    MRESET(rt_);
  }
}

void InputStep::place_pointer(int row, int col) {
  if (!mouse_) return;
  MTOPOS(rt_, row, col);
  row_ = MROW(rt_);
  col_ = MCOL(rt_);
}

InputPass InputStep::next(const std::string& help_topic) {
  InputPass pass;
  Buttons now;
  if (mouse_) {
    pass.row = MROW(rt_);
    pass.col = MCOL(rt_);
    now = {MLEFT(rt_), MRIGHT(rt_)};
    if (first_ && ignore_held_) held_ = now;
    pass.pointer_moved = pass.row != row_ || pass.col != col_;
  }
  first_ = false;
  pass.over_items = !items_ || (mouse_ && items_->contains({pass.row, pass.col}));
  pass.key = rt_.keyboard.inkey();

  // Released: down on the previous pass and up on this one; both released: both were
  // down and are no longer both down. A held button has not been pressed in this loop.
  const bool left_released = before_.left && !now.left && !held_.left;
  const bool right_released = before_.right && !now.right && !held_.right;
  const bool both_released =
      before_.left && before_.right && !(now.left && now.right) && !held_.left && !held_.right;
  held_ = {held_.left && now.left, held_.right && now.right};
  before_ = now;
  row_ = pass.row;
  col_ = pass.col;

  if (!help_caller_.empty() && (pass.key == key::f1 || both_released)) {
    if (rt_.hooks.help) rt_.hooks.help(rt_, help_caller_, 0, help_topic);
    pass.help = true;
    // Help used the mouse itself. A button still down is the rest of the click that
    // asked for help (both rarely come up together), not a click on the loop.
    held_ = now;
    if (mouse_) {
      MRESET(rt_);
      place_pointer(pass.row, pass.col);
    }
    return pass;
  }
  pass.click = left_released && pass.over_items;
  pass.right_click = right_released;
  return pass;
}

}  // namespace reelix
