// The help window's drawing: the framed window with its title and exit hint, then the
// eight lines of the topic (BEEP 2 and the general page when it has no heading), or,
// without a help file, BEEP 1 and the missing-file notice. Leaves the text colour set.
#pragma once

#include <string_view>

namespace reelix {

struct Runtime;

void draw_help_window(Runtime& rt, std::string_view input_var);

}  // namespace reelix
