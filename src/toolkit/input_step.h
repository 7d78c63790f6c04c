// One pass of a polling loop, the same for every menu, list and wait: the mouse (when the
// loop has one) and then a key are read without waiting, button releases are worked out
// against the previous pass, and F1 or both buttons released shows help. A left click
// counts only over the loop's own items: a terminal never confines the pointer, so a
// click elsewhere on the screen chooses nothing.
//
//   InputStep input(rt, "LOTUS", Rect{22, 51, 22, 61});
//   rt.pub.MOUSE = input.mouse();
//   for (;;) {
//     const InputPass in = input.next(topic);
//     if (in.help) continue;              // shown already; the loop redraws if it must
//     if (in.key == key::enter || in.click) ...
//     if (in.pointer_moved && in.over_items) ... follow in.row / in.col
//     if (nothing happened) rt.keyboard.idle();
//   }
#pragma once

#include <optional>
#include <string>

#include "services/rect.h"

namespace reelix {

struct Runtime;

// What one pass found. On a help pass nothing else counts.
struct InputPass {
  int key = 0;                 // the key read, 0 when none
  bool help = false;           // help was shown on this pass
  bool click = false;          // the left button was released, over the items
  bool right_click = false;    // the right button was released, anywhere
  bool pointer_moved = false;  // the pointer is on another cell than on the previous pass
  bool over_items = false;     // the pointer is over the items (always, without an area)
  int row = 0;                 // the pointer's cell (mouse only)
  int col = 0;

  // Nothing happened on this pass: no key, no click, no move.
  bool empty() const { return key == 0 && !help && !click && !right_click && !pointer_moved; }
};

class InputStep {
 public:
  // Takes the mouse when one is usable (ISMOUSE and MRESET); no button counts as down.
  // `help_caller` is HELP's first argument when F1 or both buttons ask for help; empty
  // means no help here (inside help itself), and F1 is a key like any other. `items` is
  // where a left click chooses; without it a left click anywhere counts.
  InputStep(Runtime& rt, std::string help_caller, std::optional<Rect> items = {});
  // With a mouse: hides the pointer and resets the mouse.
  ~InputStep();
  InputStep(const InputStep&) = delete;
  InputStep& operator=(const InputStep&) = delete;

  bool mouse() const { return mouse_; }

  // A button already down (the end of the click that opened this loop) counts only
  // after it has been up once. Before the first pass.
  void ignore_held_buttons() { ignore_held_ = true; }

  // One pass; `help_topic` is what HELP is given should this pass ask for help. After
  // help the pointer is put back where it was, and a button still down from the help
  // click does not count when it comes up.
  InputPass next(const std::string& help_topic = "");

  // Moves the pointer for the loop (its bar moved by key); the move is not the user's, so
  // the next pass does not see it as a pointer movement.
  void place_pointer(int row, int col);

 private:
  struct Buttons {
    bool left = false;
    bool right = false;
  };

  Runtime& rt_;
  const std::string help_caller_;
  const std::optional<Rect> items_;
  bool ignore_held_ = false;
  bool mouse_ = false;
  bool first_ = true;
  Buttons before_;  // as the previous pass read them
  Buttons held_;    // down since before the loop or the help; their release is ignored
  int row_ = 0;
  int col_ = 0;
};

}  // namespace reelix
