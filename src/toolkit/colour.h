// Colour specs as the toolkit's procedures write them: "&fore/&back,&fore/&back" with
// references to the publics and to the procedure's own parameters, expanded and then
// made the current colour.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelix {

struct Runtime;

// A procedure's locals by upper-case name, seen before the publics.
using Locals = std::vector<std::pair<std::string, std::string>>;

std::string expand_colour(const Runtime& rt, std::string_view spec, const Locals& locals = {});
void use_colour(Runtime& rt, std::string_view spec, const Locals& locals = {});

}  // namespace reelix
