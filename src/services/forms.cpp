#include "services/forms.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "codec/nearest_cp437.h"
#include "platform/key_codes.h"
#include "services/edit_buffer.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/text.h"

namespace reelix {

namespace {

enum class Action {
  enter,
  next,
  previous,
  end_read,
  first,
  escape,
  undo,
  insert,
  left,
  right,
  home,
  end,
  word_left,
  word_right,
  backspace,
  del,
  delete_word,
  delete_to_end,
  function_key,
  typed,
  ignored,
};

// Several keys share a code (Ctrl+X is Down, Ctrl+W is Ctrl+End, Ctrl+B is
// Ctrl+Right): the code decides.
Action action_for(int code) {
  switch (code) {
    case key::enter:
      return Action::enter;
    case key::down:
    case key::ctrl_enter:
      return Action::next;
    case key::up:
      return Action::previous;
    case key::pgup:
    case key::pgdn:
    case key::ctrl_end:
      return Action::end_read;
    case key::ctrl_home:
      return Action::first;
    case key::esc:
      return Action::escape;
    case key::ctrl('U'):
      return Action::undo;
    case key::ins:
      return Action::insert;
    case key::left:
      return Action::left;
    case key::right:
      return Action::right;
    case key::home:
      return Action::home;
    case key::end:
      return Action::end;
    case key::ctrl_left:
      return Action::word_left;
    case key::ctrl_right:
      return Action::word_right;
    case key::backspace:
      return Action::backspace;
    case key::del:
      return Action::del;
    case key::ctrl('T'):
      return Action::delete_word;
    case key::ctrl('Y'):
      return Action::delete_to_end;
    default:
      break;
  }
  if (code >= key::f(10) && code <= key::f(2)) return Action::function_key;
  if ((code >= 32 && code <= 255) || key::is_unicode(code)) return Action::typed;
  return Action::ignored;
}

// The text a key types: a function key's text, a character's own byte or, for a
// character the code page lacks, its nearest text (nothing when it has none).
std::optional<std::string> typed_text(Runtime& rt, int code) {
  if (action_for(code) == Action::function_key) return rt.keyboard.function_key_text(1 - code);
  if (key::is_unicode(code)) return nearest_cp437(key::unicode_of(code));
  return std::string(1, static_cast<char>(code));
}

int whole(double v) {
  // Floor rounds down for negative positions too: 4.7 gives 4 and -0.5 gives -1, where a plain
  // cast would give 0.
  return static_cast<int>(std::floor(v));
}

// What goes back into the variable: the edited text, and whatever the variable held
// beyond the input's width, so that a picture narrower than its variable loses nothing.
std::string value_to_store(const FormInput& input, const EditBuffer& buffer) {
  // With a picture 3 wide, a variable holding "ABCDE" and an edited text "XYZ", the result is
  // "XYZDE". The variable is loaded afresh, so the tail is the one it holds now.
  std::string out = buffer.text();
  std::string current = input.load();
  if (current.size() > out.size()) out += current.substr(out.size());
  return out;
}

void store_if_changed(FormInput& input, EditBuffer& buffer) {
  // An untouched input is never written back, so a variable shorter than its picture is not
  // blank-filled just by passing through.
  if (!buffer.changed()) return;
  input.store(value_to_store(input, buffer));
  buffer.stored();
}

}  // namespace

void Forms::get(Runtime& rt, FormAt at, std::string& variable, const std::string& name,
                std::string picture, InputCheck check) {
  FormInput input;
  input.row = whole(at.row);
  input.col = whole(at.col);
  input.name = upper(name);
  input.picture = std::move(picture);
  input.check = std::move(check);
  input.load = [&variable] { return variable; };
  input.store = [&variable](const std::string& value) { variable = value; };
  place(rt, std::move(input));
}

void Forms::get_after(Runtime& rt, std::string& variable, const std::string& name,
                      std::string picture, InputCheck check) {
  get(rt, {rt.screen.row(), rt.screen.col()}, variable, name, std::move(picture), std::move(check));
}

void Forms::get_field(Runtime& rt, FormAt at, const std::string& field, std::string picture,
                      InputCheck check) {
  FormInput input;
  input.row = whole(at.row);
  input.col = whole(at.col);
  input.name = upper(field);
  input.picture = std::move(picture);
  input.check = std::move(check);
  input.load = [&rt, name = input.name] { return rt.work.read_field(name); };
  input.store = [&rt, name = input.name](const std::string& value) {
    rt.work.store_field(name, value);
  };
  place(rt, std::move(input));
}

void Forms::get_field_after(Runtime& rt, const std::string& field, std::string picture,
                            InputCheck check) {
  get_field(rt, {rt.screen.row(), rt.screen.col()}, field, std::move(picture), std::move(check));
}

void Forms::place(Runtime& rt, FormInput input) {
  std::string value = input.load();
  // Without a picture the width is the value's length at this moment and stays so for the whole
  // read. An empty value with no picture gives width 0, where the buffer refuses all typing.
  input.width = static_cast<int>(input.picture.empty() ? value.size() : input.picture.size());
  const auto width = static_cast<std::size_t>(input.width);
  std::uint8_t attr = rt.settings.intensity ? rt.screen.enhanced() : rt.screen.standard();
  rt.screen.say_in(input.row, input.col, EditBuffer::shown(value, input.picture, width), attr);
  pending_.push_back(std::move(input));
}

void Forms::read(Runtime& rt) {
  // A hot-key procedure may place and read inputs of its own: this read works on its
  // own list, and the active name is given back however the read ends.
  std::vector<FormInput> inputs;
  inputs.swap(pending_);
  struct RestoreActive {
    Forms& forms;
    std::string name;
    FormInput* input;
    ~RestoreActive() {
      forms.active_ = std::move(name);
      forms.active_input_ = input;
    }
  } restore{*this, active_, active_input_};
  if (inputs.empty()) return;

  std::size_t i = 0;
  for (;;) {
    switch (edit(rt, inputs[i], i == 0, i + 1 == inputs.size())) {
      case Move::next:
        // Moving on from the last input ends the read, so Enter there completes the form.
        if (++i == inputs.size()) return;
        break;
      case Move::previous:
        // Cannot go below 0: edit() returns previous only when the input is not the first.
        --i;
        break;
      case Move::first:
        i = 0;
        break;
      case Move::end:
      case Move::abandon:
        return;
    }
  }
}

Forms::Move Forms::edit(Runtime& rt, FormInput& input, bool first, bool last) {
  active_ = input.name;
  active_input_ = &input;
  const auto width = static_cast<std::size_t>(input.width < 0 ? 0 : input.width);
  EditBuffer buffer(input.picture, width, input.load());
  show(rt, input, buffer);
  for (;;) {
    const int code = rt.keyboard.inkey_wait(0, Keyboard::Pastes::typed);
    // A pasted character is text to type, whatever key its code would be.
    const bool pasted = rt.keyboard.pasted();
    if (!pasted && run_hot_key(rt, code, input, buffer)) {
      show(rt, input, buffer);
      continue;
    }
    const Action action = pasted ? Action::typed : action_for(code);
    switch (action) {
      case Action::enter:
        if (leave(rt, input, buffer)) return Move::next;
        break;
      case Action::next:
        if (!last && leave(rt, input, buffer)) return Move::next;
        break;
      case Action::previous:
        if (!first && leave(rt, input, buffer)) return Move::previous;
        break;
      case Action::first:
        if (!first && leave(rt, input, buffer)) return Move::first;
        break;
      case Action::end_read:
        if (leave(rt, input, buffer)) return Move::end;
        break;
      case Action::escape:
        // With escape on, Esc gives up the read and the input's edits with it.
        if (rt.settings.escape) return Move::abandon;
        break;
      case Action::undo:
        buffer.undo();
        break;
      case Action::insert:
        insert_ = !insert_;
        show_insert_mode(rt);
        break;
      case Action::left:
        buffer.left();
        break;
      case Action::right:
        buffer.right();
        break;
      case Action::home:
        buffer.home();
        break;
      case Action::end:
        buffer.end();
        break;
      case Action::word_left:
        buffer.word_left();
        break;
      case Action::word_right:
        buffer.word_right();
        break;
      case Action::backspace:
        buffer.backspace();
        break;
      case Action::del:
        buffer.del();
        break;
      case Action::delete_word:
        buffer.delete_word();
        break;
      case Action::delete_to_end:
        buffer.delete_to_end();
        break;
      case Action::typed:
      case Action::function_key: {
        const std::optional<std::string> typed = typed_text(rt, code);
        if (!typed) {
          if (rt.hooks.refused_character) rt.hooks.refused_character(rt);
          break;
        }
        for (char c : *typed) {
          EditBuffer::Typed result = buffer.type(c, insert_);
          if (result == EditBuffer::Typed::refused) {
            ring(rt);
          } else if (result == EditBuffer::Typed::typed_out) {
            ring(rt);
            if (!rt.settings.confirm) {
              show(rt, input, buffer);
              if (leave(rt, input, buffer)) return Move::next;
              break;  // the check refused: the rest of a function key's text is dropped
            }
          }
        }
        break;
      }
      case Action::ignored:
        break;
    }
    show(rt, input, buffer);
  }
}

bool Forms::run_hot_key(Runtime& rt, int code, FormInput& input, EditBuffer& buffer) {
  // A copy: the procedure may bind or release keys, its own among them.
  HotKeyProc proc;
  if (const HotKey* bound = rt.keyboard.hot_key(code)) {
    proc = bound->proc;
  } else if (code == key::f1 && rt.hooks.help) {
    proc = rt.hooks.help;
  } else {
    return false;
  }
  // The procedure sees what has been typed so far, through the variable.
  store_if_changed(input, buffer);
  const std::string caller = rt.procs.current();
  const std::string variable = active_;
  // The input goes on in the read's colour, whatever colour the procedure drew in.
  const Colour colour = rt.screen.colour();
  if (proc) proc(rt, caller, 0, variable);
  rt.screen.set_colour(colour);
  active_ = input.name;
  active_input_ = &input;
  buffer.reload(input.load());
  return true;
}

// Reads the variable, not the edit buffer; during a hot key's procedure the two agree because
// run_hot_key() stored the text first.
std::string Forms::active_value() const {
  if (active_input_ == nullptr)
    throw RuntimeFault(FaultKind::miscellaneous, "no input is being read", "READVAR()");
  return active_input_->load();
}

void Forms::assign_active(const std::string& value) {
  if (active_input_ == nullptr)
    throw RuntimeFault(FaultKind::miscellaneous, "no input is being read", "READVAR()");
  // Only the variable changes here; after a hot key's procedure, the reload in run_hot_key()
  // brings the new value into the buffer.
  active_input_->store(value);
}

bool Forms::leave(Runtime& rt, FormInput& input, EditBuffer& buffer) {
  // Stored first: the check reads the variable or field it guards.
  store_if_changed(input, buffer);
  // False keeps the user in the input, with the refused text already stored. An input without a
  // check can always be left.
  return !input.check || input.check(rt);
}

void Forms::show(Runtime& rt, const FormInput& input, const EditBuffer& buffer) const {
  std::uint8_t attr = rt.settings.intensity ? rt.screen.enhanced() : rt.screen.standard();
  rt.screen.say_in(input.row, input.col, buffer.text(), attr);
  // Placed after the text is written, so the cursor ends at the editing position.
  rt.screen.move_to(input.row, input.col + static_cast<int>(buffer.pos()));
}

void Forms::show_insert_mode(Runtime& rt) const {
  // Three blanks wipe out "Ins" when the mode goes off.
  if (rt.settings.scoreboard) rt.screen.say(0, 60, insert_ ? "Ins" : "   ");
}

void Forms::ring(Runtime& rt) const {
  if (rt.settings.bell && rt.platform.display) rt.platform.display->bell();
}

}  // namespace reelix
