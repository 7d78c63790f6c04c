// FieldLoop: the record form's field loop as a value. It knows which of the form's
// fields is read next and moves on or back as each read ends; it is done once the last
// field is left forwards. It draws the form around the fields (frame, labels, heading);
// each field draws and reads itself (a typed input or a pick list).
#pragma once

#include "services/colour_values.h"
#include "services/publics.h"
#include "services/rect.h"
#include "toolkit/canvas.h"
#include "toolkit/modal_loop.h"

namespace reelix {

// Where the form lies on the screen.
inline constexpr Rect kRecordForm{5, 7, 19, 72};

// The form around the fields, red on grey with the heading white on red.
void draw_record_form(Canvas& canvas, const Palette& palette);

// How a field's read ended: on to the next field, or back to the one before.
enum class FieldExit { forward, back };

class FieldLoop {
 public:
  FieldLoop(const Palette& palette, int field_count);

  void draw(Canvas& canvas) const;
  // Back from the first field is the first field again.
  Handled handle(FieldExit exit);

  int field() const { return field_; }  // 1 .. field_count

 private:
  const Palette palette_;
  const int count_;
  int field_ = 1;
};

}  // namespace reelix
