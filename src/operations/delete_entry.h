// DEL_INFO, "Delete an entry": finds a record by its title, shows it and asks whether
// to delete it; Yes removes it from the table and its indexes at once, No or Esc
// leaves it alone.
#pragma once

namespace reelix {

struct Runtime;

void DEL_INFO(Runtime& rt);

}  // namespace reelix
