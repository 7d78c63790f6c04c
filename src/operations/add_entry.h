// ADD_INFO, "Add an entry": appends a blank record and runs the record form on it
// until the user says all is correct, then offers another; a record left without a
// title is removed again. Works on an empty catalogue too. The new record is marked
// deleted until its title is confirmed, so an add cut off any way (a kill, a hang-up,
// a fault) leaves no entry; the ways out that run code also remove its record.
#pragma once

namespace reelix {

struct Runtime;

void ADD_INFO(Runtime& rt);

}  // namespace reelix
