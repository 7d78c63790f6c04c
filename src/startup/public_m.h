// PUBLIC_M: the global settings, the public variables and the palette, the opening
// screen, the catalogue check, and an empty keyboard for the main menu.
// install_hooks fills the Runtime's hooks with the procedures of the layers above.
#pragma once

namespace reelix {

struct Runtime;

void PUBLIC_M(Runtime& rt);
void install_hooks(Runtime& rt);

}  // namespace reelix
