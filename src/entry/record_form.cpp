#include "entry/record_form.h"

#include <algorithm>
#include <string>

#include "entry/field_loop.h"
#include "entry/field_navigation.h"
#include "entry/form_fields.h"
#include "entry/pick_lists.h"
#include "services/hot_key_procs.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"
#include "toolkit/pause.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

std::string field_name(const FormField& f) {
  return std::string(catalogue::name(f.field));
}

}  // namespace

void GGETS(Runtime& rt) {
  Proc guard(rt.procs, "GGETS");
  const Palette& p = rt.pub.colours;
  Canvas canvas(rt.screen.video());
  draw_record_form(canvas, p);
  // The fields are drawn by their inputs, in the form's colour, and then dropped unread.
  use_colour(rt, {p.BLUE, p.GREY});
  for (const FormField& f : kFormFields)
    rt.forms.get_field(rt, {f.row, f.col}, field_name(f), std::string(f.picture));
  rt.forms.clear();
}

int GETFIELD(Runtime& rt, int FIELDNO, HaltedCursorKeys& cursor_keys) {
  Proc guard(rt.procs, "GETFIELD");
  const FormField& f = form_field(FIELDNO);
  switch (f.entry) {
    case FormEntry::typed:
      rt.forms.get_field(rt, {f.row, f.col}, field_name(f), std::string(f.picture), f.check);
      rt.forms.read(rt);
      break;
    case FormEntry::remark:
      // The cursor keys stay free from here until a pick list is passed again.
      cursor_keys.RESETKEY();
      rt.forms.get_field(rt, {f.row, f.col}, field_name(f));
      rt.forms.read(rt);
      break;
    case FormEntry::type_list:
    case FormEntry::speed_list:
    case FormEntry::rating_list:
      cursor_keys.RESETKEY();
      if (f.entry == FormEntry::type_list) GETTYPE(rt);
      if (f.entry == FormEntry::speed_list) GETSPEED(rt);
      if (f.entry == FormEntry::rating_list) GETRATE(rt);
      cursor_keys.DONOTH();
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
  DWINDOW(rt, {.rect = kRecordForm, .FRAME = 1, .colour = {p.RED, p.GREY}, .SHADOW = 2});
  GGETS(rt);
  if (over_form) over_form(rt);
  HaltedCursorKeys cursor_keys(rt.keyboard);  // free again when the form is left
  const FieldKeys field_keys(rt);

  // A table with more fields than the form has still ends after the last one shown.
  const int FIELDCT =
      static_cast<int>(std::min<std::size_t>(rt.work.field_count(), kFormFields.size()));
  FieldLoop fields(p, FIELDCT);
  rt.pub.TABBED = 1;
  while (FIELDCT > 0) {
    const FieldExit exit =
        GETFIELD(rt, fields.field(), cursor_keys) == -1 ? FieldExit::back : FieldExit::forward;
    if (fields.handle(exit).kind() == Handled::Kind::done) break;
  }

  rt.keyboard.set_function_key_text(
      3, trim(rt.work.read_field(catalogue::name(catalogue::FieldId::TITLE))));
}

}  // namespace reelix
