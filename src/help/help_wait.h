// The help window's wait: polls without spinning until any key (which is consumed) or,
// with a mouse, a released left or right button. A button that is already down when the
// wait starts counts only after it has been up once.
#pragma once

namespace reelix {

struct Runtime;

void wait_for_key_or_click(Runtime& rt);

}  // namespace reelix
