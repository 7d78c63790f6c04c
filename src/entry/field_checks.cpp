/*
 * Decides whether a form input holds any text: check_title and check_type fetch the current
 * record's field, and the test and its beep both sit in NOLEN.
 */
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
  // An empty item fails like one of blanks only.
  return item.find_first_not_of(' ') != std::string_view::npos;
}

bool NOLEN(Runtime& rt, std::string_view item) {
  if (has_text(item)) return true;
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
