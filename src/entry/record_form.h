// The tape record form over the current record of the catalogue: GGETS draws it with
// the record's values and reads nothing; GET_INFO leads the user through the fifteen
// fields, storing each value in the record as its read ends, until the last field is
// left forwards. There is no cancel: the caller asks afterwards whether all is right.
#pragma once

#include <functional>

namespace reelix {

class HaltedCursorKeys;
struct Runtime;

// Leaves the colour blue on grey and nothing pending to be read.
void GGETS(Runtime& rt);

// Expects the table open and on the record to edit. Afterwards F3 types the record's
// title, Tab, Shift+Tab, Ctrl+Enter and the cursor keys are free again and TABBED
// holds 1. `over_form` draws what the caller shows beside the form, once the form is
// drawn and before the first field is read (the window's shadow would cover it if
// drawn sooner).
void GET_INFO(Runtime& rt, const std::function<void(Runtime&)>& over_form = {});

// Reads field FIELDNO (1 .. 15) or runs its pick list: 1 to go on, -1 to go back. A
// remark or a pick list lets the cursor keys go (`cursor_keys`, the form's); a pick list
// holds them again after it.
int GETFIELD(Runtime& rt, int FIELDNO, HaltedCursorKeys& cursor_keys);

}  // namespace reelix
