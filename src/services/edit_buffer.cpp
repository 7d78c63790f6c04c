#include "services/edit_buffer.h"

#include "storage/text.h"

namespace reelix {

namespace {
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

// Members are initialised in declaration order, so shown() reads picture_ after the move and
// original_ copies the finished text_.
EditBuffer::EditBuffer(std::string picture, std::size_t width, std::string_view value)
    : picture_(std::move(picture)), text_(shown(value, picture_, width)), original_(text_) {}

std::string EditBuffer::shown(std::string_view value, std::string_view picture, std::size_t width) {
  std::string out(width, ' ');
  for (std::size_t i = 0; i < width && i < value.size(); ++i) {
    char c = value[i];
    if (i < picture.size() && picture[i] == '!') c = upper(c);
    out[i] = c;
  }
  return out;
}

std::optional<char> EditBuffer::picture_takes(std::string_view picture, std::size_t at, char c) {
  const char symbol = at < picture.size() ? picture[at] : 'X';
  if (symbol == '9') return is_digit(c) ? std::optional<char>(c) : std::nullopt;
  if (symbol == '!') return upper(c);
  return c;
}

bool EditBuffer::takes(std::size_t at, char& c) const {
  const std::optional<char> kept = picture_takes(picture_, at, c);
  if (kept) c = *kept;
  return kept.has_value();
}

void EditBuffer::mark() {
  changed_ = true;
  for (std::size_t i = 0; i < text_.size() && i < picture_.size(); ++i)
    if (picture_[i] == '!') text_[i] = upper(text_[i]);
}

EditBuffer::Typed EditBuffer::type(char c, bool insert) {
  if (text_.empty() || full_ || !takes(pos_, c)) return Typed::refused;
  const std::size_t last = text_.size() - 1;
  // In the last position there is nothing to shift, so insert mode overwrites there as well.
  if (insert && pos_ < last) {
    // Inserting never pushes a typed character off the end unseen.
    if (text_[last] != ' ') return Typed::refused;
    // Dropping the last blank first keeps the width: X inserted at the start of "AB  " gives "XAB
    // ".
    text_.erase(last, 1);
    text_.insert(pos_, 1, c);
  } else {
    text_[pos_] = c;
  }
  mark();
  if (pos_ == last) {
    full_ = true;
    return Typed::typed_out;
  }
  ++pos_;
  return Typed::taken;
}

void EditBuffer::left() {
  full_ = false;
  if (pos_ > 0) --pos_;
}

void EditBuffer::right() {
  full_ = false;
  if (pos_ + 1 < text_.size()) ++pos_;
}

void EditBuffer::home() {
  full_ = false;
  pos_ = 0;
}

void EditBuffer::end() {
  full_ = false;
  std::size_t last = text_.find_last_not_of(' ');
  if (last == std::string::npos) {
    pos_ = 0;
  } else {
    // A text that fills the input has no place after it, so the cursor stops on its last
    // character.
    pos_ = last + 1 < text_.size() ? last + 1 : last;
  }
}

// From the D of "ABC DE" the first loop crosses the blank and the second stops at A, position 0.
void EditBuffer::word_left() {
  full_ = false;
  std::size_t p = pos_;
  while (p > 0 && text_[p - 1] == ' ') --p;
  while (p > 0 && text_[p - 1] != ' ') --p;
  pos_ = p;
}

void EditBuffer::word_right() {
  full_ = false;
  std::size_t p = pos_;
  while (p < text_.size() && text_[p] != ' ') ++p;
  while (p < text_.size() && text_[p] == ' ') ++p;
  if (p < text_.size()) pos_ = p;  // no word further right: the cursor stays
}

void EditBuffer::remove(std::size_t at, std::size_t count) {
  if (at >= text_.size() || count == 0) return;
  full_ = false;
  if (count > text_.size() - at) count = text_.size() - at;
  text_.erase(at, count);
  text_.append(count, ' ');
  mark();
}

void EditBuffer::backspace() {
  if (pos_ == 0) return;
  --pos_;
  remove(pos_, 1);
}

void EditBuffer::del() {
  remove(pos_, 1);
}

void EditBuffer::delete_word() {
  std::size_t p = pos_;
  while (p < text_.size() && text_[p] != ' ') ++p;
  while (p < text_.size() && text_[p] == ' ') ++p;
  remove(pos_, p - pos_);
}

void EditBuffer::delete_to_end() {
  remove(pos_, text_.size() - pos_);
}

void EditBuffer::undo() {
  full_ = false;
  text_ = original_;
  pos_ = 0;
  // Once the variable has been written, going back to the original is itself a change that must be
  // stored.
  changed_ = synced_;
}

void EditBuffer::stored() {
  changed_ = false;
  synced_ = true;
}

void EditBuffer::reload(std::string_view value) {
  full_ = false;
  text_ = shown(value, picture_, text_.size());
  if (pos_ >= text_.size()) pos_ = text_.empty() ? 0 : text_.size() - 1;
  changed_ = false;
  synced_ = true;
}

}  // namespace reelix
