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

// The record form's checks as its inputs carry them (Forms' InputCheck), each on the
// field it guards in the current record: VALTTL on the title, NOLEN on the type.
bool check_title(Runtime& rt);
bool check_type(Runtime& rt);

}  // namespace reelix
