// ADD_INFO, "Add an entry": appends a blank record and runs the record form on it
// until the user says all is correct, then offers another; a record left without a
// title is removed again. Works on an empty catalogue too.
#pragma once

namespace reelix {

struct Runtime;

void ADD_INFO(Runtime& rt);

}  // namespace reelix
