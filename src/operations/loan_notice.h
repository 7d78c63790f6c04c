// The line of View, Edit and Delete that says who has the entry's tape: "On loan to
// NAME since MM/DD/YY" centred on row 20, in the white on blue of the screens' other
// notices, when the current record's tape is out; nothing when it is not.
#pragma once

namespace reelix {

struct Runtime;

// Leaves the current colour and the cursor as they were, so a form read may follow.
void show_loan_line(Runtime& rt);

}  // namespace reelix
