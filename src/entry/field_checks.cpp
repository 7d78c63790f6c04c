#include "entry/field_checks.h"

#include "devices/sound.h"
#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/text.h"

namespace reelix {

bool VALTTL(Runtime& rt, std::string_view title) {
  return NOLEN(rt, title);
}

bool NOLEN(Runtime& rt, std::string_view item) {
  if (!trim(item).empty()) return true;
  BEEP(rt, 2);
  return false;
}

bool check_title(Runtime& rt) {
  return VALTTL(rt, rt.work.read_field(catalogue::name(catalogue::FieldId::TITLE)));
}

bool check_type(Runtime& rt) {
  return NOLEN(rt, rt.work.read_field(catalogue::name(catalogue::FieldId::TYPE)));
}

}  // namespace reelix
