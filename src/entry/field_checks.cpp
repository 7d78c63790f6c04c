#include "entry/field_checks.h"

#include "devices/sound.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"

namespace reelix {

bool VALTTL(Runtime& rt, std::string_view title) {
  return NOLEN(rt, title);
}

bool has_text(std::string_view item) {
  return item.find_first_not_of(' ') != std::string_view::npos;
}

bool NOLEN(Runtime& rt, std::string_view item) {
  if (has_text(item)) return true;
  BEEP(rt, 2);
  return false;
}

void define_entry_checks(Runtime& rt) {
  using catalogue::FieldId;
  rt.expr.define_logical("valttl(title)", [](Runtime& r) {
    return VALTTL(r, r.work.read_field(catalogue::name(FieldId::TITLE)));
  });
  rt.expr.define_logical("nolen(type)", [](Runtime& r) {
    return NOLEN(r, r.work.read_field(catalogue::name(FieldId::TYPE)));
  });
  rt.expr.define_logical("nolen(usr_def1)", [](Runtime& r) { return NOLEN(r, r.pub.USR_DEF1); });
  rt.expr.define_logical("nolen(usr_def2)", [](Runtime& r) { return NOLEN(r, r.pub.USR_DEF2); });
}

}  // namespace reelix
