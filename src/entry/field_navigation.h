// The form's field-movement hot keys: TAB and SHTAB end the read in progress as Enter
// would and leave the direction in rt.pub.TABBED (1 forward, -1 back) for GETFIELD to
// take when the field is left.
#pragma once

#include <string>

namespace reelix {

struct Runtime;

// Bound to Tab: TABBED = 1.
void TAB(Runtime& rt, const std::string& caller, int line, const std::string& variable);
// Bound to Shift+Tab and Ctrl+Enter: TABBED = -1.
void SHTAB(Runtime& rt, const std::string& caller, int line, const std::string& variable);

// Tab, Shift+Tab and Ctrl+Enter bound to TAB and SHTAB, and released again.
void bind_field_keys(Runtime& rt);
void release_field_keys(Runtime& rt);

}  // namespace reelix
