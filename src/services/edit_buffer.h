// EditBuffer: the text of one form input while it is edited: as wide as its picture
// (or its value when there is none), a cursor inside it, and the editing keys. The
// picture decides what each position takes: "9" a digit, "!" any character with a
// letter made upper case, anything else any character. The "!" positions hold upper
// case whatever edit brought a letter there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reelix {

class EditBuffer {
 public:
  // What typing one character did.
  enum class Typed {
    refused,    // the picture does not take it here, or insert would push a character out
    taken,      // stored; the cursor moved on
    typed_out,  // stored in the last position: typing has run past the input. The
                // cursor stays there, and further characters are refused until the
                // cursor moves or the text is edited otherwise.
  };

  EditBuffer(std::string picture, std::size_t width, std::string_view value);

  // A value as an input shows it: cut or blank-filled to `width`, "!" positions in
  // upper case.
  static std::string shown(std::string_view value, std::string_view picture, std::size_t width);
  // What the picture symbol at position `at` makes of a character typed there: the one
  // stored ("!" turns a letter to upper case), or nothing when the symbol refuses it
  // ("9" takes a digit only). Any other symbol, or a position past the picture's end,
  // takes the character as it is.
  static std::optional<char> picture_takes(std::string_view picture, std::size_t at, char c);

  const std::string& text() const { return text_; }
  std::size_t pos() const { return pos_; }
  std::size_t width() const { return text_.size(); }
  // Edited since the input was entered or last stored or reloaded.
  bool changed() const { return changed_; }

  Typed type(char c, bool insert);
  void left();
  void right();
  void home();
  void end();  // after the last non-blank character
  void word_left();
  void word_right();
  void backspace();
  void del();
  void delete_word();    // the rest of the word under the cursor and the blanks after it
  void delete_to_end();  // blanks from the cursor on
  // Back to the text the input had when it was entered.
  void undo();

  // The variable now holds the text (stored before a check or a hot key).
  void stored();
  // The variable was changed from outside: show its value, keep the cursor.
  void reload(std::string_view value);

 private:
  bool takes(std::size_t at, char& c) const;
  void remove(std::size_t at, std::size_t count);
  // After every edit: the text changed, and the picture's upper case is applied again,
  // since deleting or inserting moves characters between positions.
  void mark();

  std::string picture_;
  std::string text_;
  std::string original_;
  std::size_t pos_ = 0;
  bool changed_ = false;
  // The last position was just typed into: what follows would overwrite it unseen.
  bool full_ = false;
  // The variable was written while the input was active, so it may no longer hold
  // the original text: undo must store again.
  bool synced_ = false;
};

}  // namespace reelix
