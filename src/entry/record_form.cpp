#include "entry/record_form.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "entry/field_navigation.h"
#include "entry/form_fields.h"
#include "entry/pick_lists.h"
#include "services/hot_key_procs.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

constexpr int kTop = 5;
constexpr int kLeft = 7;
constexpr int kBottom = 19;
constexpr int kRight = 72;

struct Label {
  int row;
  int col;
  std::string_view text;
};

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

std::string field_name(const FormField& f) {
  return std::string(catalogue::name(f.field));
}

}  // namespace

void GGETS(Runtime& rt) {
  Proc guard(rt.procs, "GGETS");
  const Palette& p = rt.pub.colours;
  use_colour(rt, {p.RED, p.GREY});
  // Single lines, corners clockwise from the top-left, then the blank interior.
  rt.screen.box(kTop, kLeft, kBottom, kRight, "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ");
  for (const Label& l : kLabels) rt.screen.say(l.row, l.col, l.text);
  use_colour(rt, {p.WHITE, p.RED});
  rt.screen.say(kTop, 25, "  Video Cassette Information  ");
  use_colour(rt, {p.BLUE, p.GREY});
  // The fields are drawn by their inputs, which are then dropped unread.
  for (const FormField& f : kFormFields)
    rt.forms.get_field(rt, f.row, f.col, field_name(f), std::string(f.picture));
  rt.forms.clear();
}

int GETFIELD(Runtime& rt, int FIELDNO) {
  Proc guard(rt.procs, "GETFIELD");
  const FormField& f = form_field(FIELDNO);
  switch (f.entry) {
    case FormEntry::typed:
      rt.forms.get_field(rt, f.row, f.col, field_name(f), std::string(f.picture), f.check);
      rt.forms.read(rt);
      break;
    case FormEntry::remark:
      // The cursor keys stay free from here until a pick list is passed again.
      RESETKEY(rt);
      rt.forms.get_field(rt, f.row, f.col, field_name(f));
      rt.forms.read(rt);
      break;
    case FormEntry::type_list:
    case FormEntry::speed_list:
    case FormEntry::rating_list:
      RESETKEY(rt);
      if (f.entry == FormEntry::type_list) GETTYPE(rt);
      if (f.entry == FormEntry::speed_list) GETSPEED(rt);
      if (f.entry == FormEntry::rating_list) GETRATE(rt);
      DONOTH(rt);
      break;
  }
  const int RET = rt.pub.TABBED == -1 ? -1 : 1;
  rt.pub.TABBED = 1;
  return RET;
}

void GET_INFO(Runtime& rt, const std::function<void(Runtime&)>& over_form) {
  Proc guard(rt.procs, "GET_INFO");
  whoosh_down_up(rt);
  const Palette& p = rt.pub.colours;
  DWINDOW(
      rt,
      {.rect = {kTop, kLeft, kBottom, kRight}, .FRAME = 1, .colour = {p.RED, p.GREY}, .SHADOW = 2});
  GGETS(rt);
  if (over_form) over_form(rt);
  DONOTH(rt);
  const FieldKeys field_keys(rt);

  int FIELDNO = 1;
  // A table with more fields than the form has still ends after the last one shown.
  const int FIELDCT =
      static_cast<int>(std::min<std::size_t>(rt.work.field_count(), kFormFields.size()));
  rt.pub.TABBED = 1;
  while (FIELDNO <= FIELDCT) {
    const int RET = GETFIELD(rt, FIELDNO);
    FIELDNO = RET == -1 ? std::max(1, FIELDNO - 1) : FIELDNO + 1;
  }

  rt.keyboard.set_function_key_text(
      3, trim(rt.work.read_field(catalogue::name(catalogue::FieldId::TITLE))));
}

}  // namespace reelix
