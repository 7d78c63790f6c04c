// DSP_INFO, "View an entry": finds a record by its title and shows it on the record
// form until a key or a click.
#pragma once

namespace reelix {

struct Runtime;

void DSP_INFO(Runtime& rt);

}  // namespace reelix
