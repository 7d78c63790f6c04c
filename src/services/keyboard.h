// Keyboard: the type-ahead buffer over the console's events, pushed keys, the last
// key, hot keys and function-key texts, and the mouse state the pointer functions
// read. Every wait presents the screen first and blocks in the platform: nothing here
// spins, and an idle polling loop calls idle() once per empty pass.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "services/rect.h"

namespace reelix {

struct Runtime;

// A hot-key procedure: called with the name of the procedure running the read, its
// line, and the active input's variable name in upper case.
using HotKeyProc =
    std::function<void(Runtime&, const std::string& caller, int line, const std::string& variable)>;

struct HotKey {
  std::string name;  // the procedure's name, as the key was bound to it
  HotKeyProc proc;
};

class Keyboard {
 public:
  explicit Keyboard(Platform& platform) : platform_(platform) {}

  // A waiting key, or 0; never waits.
  int inkey();
  // Pasted text is read as typed characters only by a read that edits text; every
  // other read drops it, so a paste never answers a question or chooses an entry.
  enum class Pastes { dropped, typed };
  // Waits up to `seconds` for a key (0: for ever); 0 on time-out.
  int inkey_wait(double seconds, Pastes pastes = Pastes::dropped);
  // The key last read was a pasted character.
  bool pasted() const { return pasted_; }
  int lastkey() const { return lastkey_; }
  // The next key would be this one (0 when none); nothing is consumed.
  int peek();

  // The characters are read next, before any typed key; the empty text throws away
  // every waiting key instead.
  void push_keys(std::string_view text);
  void flush();

  // One pass of a polling loop found nothing to do: shows the screen and blocks
  // briefly, until input arrives or a short time has passed.
  void idle();
  // Lets `ms` pass; keys typed meanwhile stay in the buffer.
  void pause_ms(std::int64_t ms);

  // The pointer's current cell and buttons. Moves are taken in at once, button
  // changes one between two key reads: a polling loop, which reads the mouse and then
  // a key on each pass, sees every press and every release for a whole pass.
  const MouseState& mouse();
  // Sets the position reported until the pointer next moves.
  void place_mouse(Point cell);

  void bind(int code, std::string name, HotKeyProc proc);
  void release(int code);
  const HotKey* hot_key(int code) const;
  // For a binding that lasts a scope (HotKeyBinding): bind() that hands back what the
  // key was bound to before (empty when it was free), and the way to put that back.
  using SavedHotKey = std::map<int, HotKey>::node_type;
  SavedHotKey rebind(int code, std::string name, HotKeyProc proc);
  void restore(int code, SavedHotKey before) noexcept;

  // n = 2 .. 10 (F1 is the help key and carries no text); another n is a fault.
  void set_function_key_text(int n, std::string text);
  const std::string& function_key_text(int n) const;

 private:
  // Moves events from the console into `incoming_`, waiting up to timeout_ms for the
  // first one.
  void pump(int timeout_ms);
  // Applies leading mouse events, up to and including the first that changes a
  // button when `through_button_change`, else up to it; true when it applied a button
  // change. Throws ProgramEnd for a terminate event.
  bool apply_mouse_events(bool through_button_change);
  int take_key(Pastes pastes = Pastes::dropped);
  // take_key() over every event already queued: the first key behind mouse events.
  int take_queued_key(Pastes pastes);
  void present(bool force);

  Platform& platform_;
  std::deque<int> pushed_;
  std::deque<InputEvent> incoming_;
  MouseState mouse_{};
  int lastkey_ = 0;
  bool pasted_ = false;
  bool button_seen_ = false;  // mouse() took in a button change since the last key read
  // A key read took in a button change after its pass had looked at the mouse: the
  // next pass must see it before any other change is taken in.
  bool change_unseen_ = false;
  std::map<int, HotKey> hot_keys_;
  std::map<int, std::string> fkey_text_;
};

}  // namespace reelix
