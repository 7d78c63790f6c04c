// EDT_INFO, "Edit an entry": finds a record by its title and runs the record form on
// it until the user says all is correct; every change is in the record and its
// indexes as soon as its field is left.
#pragma once

namespace reelix {

struct Runtime;

void EDT_INFO(Runtime& rt);

}  // namespace reelix
