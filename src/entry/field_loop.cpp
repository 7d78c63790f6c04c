/*
 * Paints the record form's fixed surroundings and steps a 1-based field number as reads end. Field
 * contents are left to the caller, which reads field() and passes each exit to handle() until it
 * reports done.
 */
#include "entry/field_loop.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace reelix {

namespace {

// Single lines, corners clockwise from the top-left, then the blank interior.
constexpr std::string_view kFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";

struct Label {
  int row;
  int col;
  std::string_view text;
};

// These are screen positions, not offsets into kRecordForm, so moving the form means changing them
// too.
constexpr std::array<Label, 15> kLabels{{
    {7, 14, "Title:"},
    {7, 53, "Year:"},
    {8, 10, "Publisher:"},
    {8, 53, "Type:"},
    {10, 11, "Actor(s):"},
    {11, 9, "Actress(s):"},
    {13, 10, "Tape  ID:"},
    {13, 35, "Tape speed:"},
    {13, 58, "Rating:"},
    {14, 10, "Counter Start:"},
    {14, 34, "Counter End:"},
    {14, 58, "Minutes:"},
    {16, 12, "Remarks:"},
    {17, 19, ":"},
    {18, 19, ":"},
}};

}  // namespace

void draw_record_form(Canvas& canvas, const Palette& palette) {
  const ColourPair form{palette.RED, palette.GREY};
  canvas.frame(kRecordForm, kFrame, form);
  for (const Label& l : kLabels) canvas.text(l.row, l.col, l.text, form);
  // Written after the frame because it overlays the top border.
  canvas.text(kRecordForm.top, 25, "  Video Cassette Information  ", {palette.WHITE, palette.RED});
}

FieldLoop::FieldLoop(const Palette& palette, int field_count)
    : palette_(palette), count_(field_count) {}

void FieldLoop::draw(Canvas& canvas) const {
  draw_record_form(canvas, palette_);
}

Handled FieldLoop::handle(FieldExit exit) {
  // With 3 fields, forward from 3 gives 4 and done, so field() is then out of range.
  field_ = exit == FieldExit::back ? std::max(1, field_ - 1) : field_ + 1;
  return field_ > count_ ? Handled::done() : Handled::changed();
}

}  // namespace reelix
