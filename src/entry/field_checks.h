// The checks the record form's inputs run when the user tries to leave them: a title,
// an "Other" type and the two user-defined type names must not be blank. A refusal
// plays BEEP(2), and the read keeps the cursor in the input.
#pragma once

#include <string_view>

namespace reelix {

struct Runtime;

// The rule of both checks, without the sound: a character other than a blank.
bool has_text(std::string_view item);
// True when the title has a non-blank character; otherwise BEEP(2) and false.
bool VALTTL(Runtime& rt, std::string_view title);
// The same rule and sound for any text.
bool NOLEN(Runtime& rt, std::string_view item);

// Makes the check texts the form's inputs carry ("valttl(title)", "nolen(type)",
// "nolen(usr_def1)", "nolen(usr_def2)") known to the expression mapping.
void define_entry_checks(Runtime& rt);

}  // namespace reelix
