#include "services/keyboard.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>

#include "services/program_end.h"
#include "storage/fault.h"

namespace reelix {

namespace {
// How long an idle polling pass blocks: short enough that a key acts at once (the
// wait ends as soon as input arrives), long enough that an idle loop costs no CPU.
constexpr int kIdleMs = 250;
}  // namespace

void Keyboard::present(bool force) {
  platform_.display->present(platform_.video, force);
}

void Keyboard::pump(int timeout_ms) {
  auto& console = *platform_.console;
  auto first = console.next_event(timeout_ms);
  if (!first) return;
  incoming_.push_back(*first);
  // A request to end is reported on every call from then on: nothing after it counts.
  while (incoming_.back().kind != InputEvent::Kind::terminate) {
    auto more = console.next_event(0);
    if (!more) break;
    incoming_.push_back(*more);
  }
}

bool Keyboard::apply_mouse_events(bool through_button_change) {
  while (!incoming_.empty()) {
    const InputEvent& e = incoming_.front();
    if (e.kind == InputEvent::Kind::terminate) throw ProgramEnd{terminated_status(e.key)};
    if (e.kind == InputEvent::Kind::resize) {
      incoming_.pop_front();
      continue;
    }
    if (e.kind != InputEvent::Kind::mouse) return false;
    bool buttons_changed = e.mouse.left != mouse_.left || e.mouse.right != mouse_.right;
    if (buttons_changed && !through_button_change) return false;
    mouse_ = e.mouse;
    incoming_.pop_front();
    if (buttons_changed) return true;
  }
  return false;
}

int Keyboard::take_key(Pastes pastes) {
  pasted_ = false;
  if (!pushed_.empty()) {
    int k = pushed_.front();
    pushed_.pop_front();
    return lastkey_ = k;
  }
  // A pass of a polling loop that saw a button change reads no key: the loop acts on
  // the button first, and a key typed just after it is read on the next pass instead
  // of being lost under the button's rule.
  if (button_seen_) {
    button_seen_ = false;
    return 0;
  }
  if (apply_mouse_events(true)) {
    change_unseen_ = true;
    return 0;
  }
  while (!incoming_.empty() && incoming_.front().kind == InputEvent::Kind::paste) {
    const int k = incoming_.front().key;
    incoming_.pop_front();
    if (pastes == Pastes::typed) {
      pasted_ = true;
      return lastkey_ = k;
    }
  }
  if (!incoming_.empty() && incoming_.front().kind == InputEvent::Kind::key) {
    int k = incoming_.front().key;
    incoming_.pop_front();
    return lastkey_ = k;
  }
  return 0;
}

int Keyboard::inkey() {
  present(false);
  if (incoming_.empty() && pushed_.empty()) pump(0);
  return take_key();
}

int Keyboard::peek() {
  if (!pushed_.empty()) return pushed_.front();
  pump(0);
  const auto key = std::find_if(incoming_.begin(), incoming_.end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::key;
  });
  return key != incoming_.end() ? key->key : 0;
}

int Keyboard::take_queued_key(Pastes pastes) {
  // take_key() stops at each mouse button change so that a polling loop sees it; a
  // wait for keys has no use for that and looks past the mouse events already queued.
  int k = take_key(pastes);
  while (k == 0 && !incoming_.empty()) k = take_key(pastes);
  change_unseen_ = false;  // no pass of a polling loop is waiting to see them
  return k;
}

int Keyboard::inkey_wait(double seconds, Pastes pastes) {
  if (int k = take_queued_key(pastes)) return k;
  auto& clock = *platform_.clock;
  const bool forever = seconds <= 0;
  const std::int64_t deadline =
      clock.now_ms() + static_cast<std::int64_t>(std::llround(seconds * 1000));
  for (;;) {
    present(true);
    std::int64_t left = forever ? -1 : deadline - clock.now_ms();
    if (!forever && left <= 0) return 0;
    pump(forever ? -1 : static_cast<int>(left));
    if (int k = take_queued_key(pastes)) return k;
  }
}

void Keyboard::push_keys(std::string_view text) {
  if (text.empty()) {
    flush();
    return;
  }
  std::transform(text.begin(), text.end(), std::back_inserter(pushed_),
                 [](char c) { return static_cast<unsigned char>(c); });
}

void Keyboard::flush() {
  pushed_.clear();
  pump(0);
  std::erase_if(incoming_, [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::key || e.kind == InputEvent::Kind::paste;
  });
}

void Keyboard::idle() {
  present(true);
  if (!incoming_.empty() || !pushed_.empty()) return;
  pump(kIdleMs);
}

void Keyboard::pause_ms(std::int64_t ms) {
  auto& clock = *platform_.clock;
  const std::int64_t deadline = clock.now_ms() + ms;
  present(true);
  for (std::int64_t left = ms; left > 0; left = deadline - clock.now_ms()) {
    pump(static_cast<int>(left));
    const auto end = std::find_if(incoming_.begin(), incoming_.end(), [](const InputEvent& e) {
      return e.kind == InputEvent::Kind::terminate;
    });
    if (end != incoming_.end()) throw ProgramEnd{terminated_status(end->key)};
  }
}

const MouseState& Keyboard::mouse() {
  if (incoming_.empty()) pump(0);
  // At most one button change between two key reads: each press and each release is
  // seen for a whole pass, so a quick click is never lost.
  if (change_unseen_) {
    change_unseen_ = false;
    button_seen_ = true;
    apply_mouse_events(false);
  } else if (apply_mouse_events(!button_seen_)) {
    button_seen_ = true;
  }
  return mouse_;
}

void Keyboard::place_mouse(Point cell) {
  mouse_.row = cell.row;
  mouse_.col = cell.col;
}

void Keyboard::bind(int code, std::string name, HotKeyProc proc) {
  hot_keys_[code] = HotKey{std::move(name), std::move(proc)};
}

void Keyboard::release(int code) {
  hot_keys_.erase(code);
}

Keyboard::SavedHotKey Keyboard::rebind(int code, std::string name, HotKeyProc proc) {
  SavedHotKey before = hot_keys_.extract(code);
  bind(code, std::move(name), std::move(proc));
  return before;
}

void Keyboard::restore(int code, SavedHotKey before) noexcept {
  // The saved node goes back as it was taken out: nothing is allocated on the way.
  hot_keys_.erase(code);
  if (!before.empty()) hot_keys_.insert(std::move(before));
}

const HotKey* Keyboard::hot_key(int code) const {
  auto it = hot_keys_.find(code);
  return it == hot_keys_.end() ? nullptr : &it->second;
}

void Keyboard::set_function_key_text(int n, std::string text) {
  if (n < 2 || n > 10)
    throw RuntimeFault(FaultKind::miscellaneous, "function key out of range", "SET FUNCTION",
                       std::to_string(n));
  fkey_text_[n] = std::move(text);
}

const std::string& Keyboard::function_key_text(int n) const {
  static const std::string empty;
  auto it = fkey_text_.find(n);
  return it == fkey_text_.end() ? empty : it->second;
}

}  // namespace reelix
