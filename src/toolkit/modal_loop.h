// ModalLoop: runs one widget until it is done. The loop owns the waiting: it reads the
// mouse and a key on each pass, shows help for F1 or both buttons (the help hook) with
// the widget's topic, idles when the widget had nothing to do, and draws the widget on
// the canvas whenever its state changed; the screen reaches the terminal at each wait.
//
//   Menu menu(rt, HEADER, CHC, VAL_KEY, look, options);  // any Widget
//   ModalLoop loop(rt, "DBMENU", menu.click_area());
//   loop.run(menu);                                      // then read menu.answer()
#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "services/rect.h"
#include "toolkit/canvas.h"
#include "toolkit/input_step.h"

namespace reelix {

struct Runtime;

// One key or mouse event as a widget gets it: the key read (0 for none), a left click
// over the click area, a right click anywhere, a move of the pointer, and where the
// pointer is. A pass on which nothing happened is no event.
using Event = InputPass;

// What a widget did with an event.
class Handled {
 public:
  enum class Kind { nothing, changed, done };

  // The event meant nothing here: the loop idles before the next pass.
  static Handled nothing() { return Handled(Kind::nothing, {}); }
  // The widget's state changed: the loop draws it again and, when `pointer` is given,
  // moves the mouse pointer there (as when the bar moves by key).
  static Handled changed(std::optional<Point> pointer = {}) { return {Kind::changed, pointer}; }
  // The widget has its answer: the loop ends without drawing again.
  static Handled done() { return Handled(Kind::done, {}); }

  Kind kind() const { return kind_; }
  const std::optional<Point>& pointer() const { return pointer_; }

 private:
  Handled(Kind kind, std::optional<Point> pointer) : kind_(kind), pointer_(pointer) {}
  Kind kind_;
  std::optional<Point> pointer_;
};

// A widget holds its own state, draws itself from it and takes one event at a time; it
// does no input or output of its own. help_topic() is what F1 shows for its state.
template <class W>
concept Widget = requires(W& w, const W& cw, Canvas& canvas, const Event& event) {
  cw.draw(canvas);
  { w.handle(event) } -> std::same_as<Handled>;
  { cw.help_topic() } -> std::convertible_to<std::string>;
};

class ModalLoop {
 public:
  // Takes the mouse when one is usable; gives it back (hidden, reset) when destroyed.
  // `help_caller` is HELP's caller for F1; empty: no help, F1 is a key like any other.
  // `click_area` is where a left click counts; nothing: anywhere.
  explicit ModalLoop(Runtime& rt, std::string help_caller, std::optional<Rect> click_area = {});

  bool mouse() const { return input_.mouse(); }
  // A button down when the loop starts (the end of the click that opened it) counts
  // only once it has been up. Before run().
  void ignore_held_buttons() { input_.ignore_held_buttons(); }
  // Moves the pointer for the widget; the next pass does not take it for the user's move.
  void place_pointer(Point at) { input_.place_pointer(at.row, at.col); }

  // Draws the widget, then passes it events until it is done.
  template <Widget W>
  void run(W& widget) {
    Canvas canvas = make_canvas();
    widget.draw(canvas);
    for (;;) {
      const Event event = input_.next(widget.help_topic());
      // Help covered the screen for a while: the widget is drawn again as it stands.
      const Handled handled = event.help      ? Handled::changed()
                              : event.empty() ? Handled::nothing()
                                              : widget.handle(event);
      switch (handled.kind()) {
        case Handled::Kind::done:
          return;
        case Handled::Kind::changed:
          widget.draw(canvas);
          if (handled.pointer()) place_pointer(*handled.pointer());
          break;
        case Handled::Kind::nothing:
          idle();
          break;
      }
    }
  }

 private:
  Canvas make_canvas();
  void idle();

  Runtime& rt_;
  InputStep input_;
};

}  // namespace reelix
