#include "entry/field_navigation.h"

#include "platform/key_codes.h"
#include "services/runtime.h"

namespace reelix {

namespace {

// The key that ends the read stays the user's Enter: a check that refuses it keeps
// the cursor in the field, and the direction waits until the field is left.
void end_read(Runtime& rt, int direction) {
  rt.pub.TABBED = direction;
  rt.keyboard.push_keys("\r");
}

}  // namespace

void TAB(Runtime& rt, const std::string&, int, const std::string&) {
  end_read(rt, 1);
}

void SHTAB(Runtime& rt, const std::string&, int, const std::string&) {
  end_read(rt, -1);
}

FieldKeys::FieldKeys(Runtime& rt)
    : forward_(rt.keyboard, {key::tab}, "TAB", TAB),
      back_(rt.keyboard, {key::shift_tab, key::ctrl_enter}, "SHTAB", SHTAB) {}

}  // namespace reelix
