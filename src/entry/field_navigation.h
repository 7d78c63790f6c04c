// The form's field-movement hot keys: TAB and SHTAB end the read in progress as Enter
// would and leave the direction in rt.pub.TABBED (1 forward, -1 back) for GETFIELD to
// take when the field is left.
#pragma once

#include <string>

#include "services/hot_key_binding.h"

namespace reelix {

struct Runtime;

// Bound to Tab: TABBED = 1.
void TAB(Runtime& rt, const std::string& caller, int line, const std::string& variable);
// Bound to Shift+Tab and Ctrl+Enter: TABBED = -1.
void SHTAB(Runtime& rt, const std::string& caller, int line, const std::string& variable);

// Tab bound to TAB, Shift+Tab and Ctrl+Enter to SHTAB, for as long as it lives.
class FieldKeys {
 public:
  explicit FieldKeys(Runtime& rt);
  ~FieldKeys() = default;  // the keys are released here
  FieldKeys(const FieldKeys&) = delete;
  FieldKeys& operator=(const FieldKeys&) = delete;

 private:
  HotKeyBinding forward_;
  HotKeyBinding back_;
};

}  // namespace reelix
