/*
 * LOTUS builds a ChoiceBar, lets the modal loop feed it events and returns its answer. handle
 * moves the highlight in chosen_ and sets result_ only when the user confirms or cancels, the two
 * cases that return done.
 */
#include "toolkit/choice_bar.h"

#include <utility>

#include "devices/cursor.h"
#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"

namespace reelix {

namespace {

// The hot letter of a choice is its first character after the leading blanks; 0 when
// the choice is all blanks.
int hot_letter(const std::string& choice) {
  std::string s = ltrim(choice);
  return s.empty() ? 0 : static_cast<unsigned char>(s.front());
}

bool is_hot(int key, int letter) {
  // Letter 0 marks a blank choice and key 0 a pass without a key, so neither may match. Codes
  // above 255 would lose their high bits in the cast: 321 would pass for 65, 'A'.
  if (letter == 0 || key <= 0 || key > 255) return false;
  const std::string k(1, static_cast<char>(key));
  const std::string l(1, static_cast<char>(letter));
  return k == upper(l) || k == lower(l);
}

}  // namespace

ChoiceBar::ChoiceBar(ChoiceBarSpec spec)
    : spec_(std::move(spec)),
      hot1_(hot_letter(spec_.ARG1)),
      hot2_(hot_letter(spec_.ARG2)),
      chosen_(spec_.LOTUSOPT == 2 ? 2 : 1) {}

Rect ChoiceBar::click_area() const {
  return {spec_.ROW, spec_.COL1, spec_.ROW, spec_.COL2 + static_cast<int>(spec_.ARG2.size())};
}

void ChoiceBar::draw(Canvas& canvas) const {
  canvas.text(spec_.ROW, spec_.COL1, spec_.ARG1, chosen_ == 1 ? spec_.ENHCOL : spec_.STDCOL);
  canvas.text(spec_.ROW, spec_.COL2, spec_.ARG2, chosen_ == 2 ? spec_.ENHCOL : spec_.STDCOL);
}

Handled ChoiceBar::handle(const Event& event) {
  const int k = event.key;
  const int previous_side = pointer_side_;
  // Updated before the keys are looked at, so a crossing that arrives with a key is used up and
  // does not move the highlight on a later pass.
  if (event.pointer_moved) pointer_side_ = !event.over_items ? 0 : event.col < spec_.COL2 ? 1 : 2;

  // A hot letter only highlights. When both choices share one, the first wins.
  if (is_hot(k, hot1_)) {
    chosen_ = 1;
  } else if (is_hot(k, hot2_)) {
    chosen_ = 2;
  } else if (k == key::esc || event.right_click) {
    if (!spec_.CANCL) return Handled::changed();
    result_ = 0;
    return Handled::done();
  } else if (k == key::right || k == key::left || k == ' ') {
    // Swaps the two: 3 - 1 is 2 and 3 - 2 is 1.
    chosen_ = 3 - chosen_;
  } else if (k == key::enter || event.click) {
    result_ = chosen_;
    return Handled::done();
  } else if (pointer_side_ != 0 && pointer_side_ != previous_side) {
    chosen_ = pointer_side_;
  } else {
    return Handled::nothing();
  }
  return Handled::changed();
}

int LOTUS(Runtime& rt, const ChoiceBarSpec& spec) {
  Proc guard(rt.procs, "LOTUS");
  // Saved before the cursor is hidden, so that RESTCURS brings back the caller's state.
  const double cursor = SAVECURS(rt);
  ChoiceBar bar(spec);
  rt.screen.cursor_on(false);
  ModalLoop loop(rt, "LOTUS", bar.click_area());
  rt.pub.MOUSE = loop.mouse();
  loop.place_pointer({spec.ROW, spec.COL1});
  rt.keyboard.flush();
  loop.run(bar);
  use_colour(rt, Colour(spec.STDCOL));
  RESTCURS(rt, cursor);
  return bar.answer();
}

}  // namespace reelix
