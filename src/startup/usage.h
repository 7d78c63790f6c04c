// What --help and --version print on standard output: the usage of every word the
// program takes and the settings it reads from the environment, and its version.
#pragma once

#include <string>

namespace reelix {

std::string usage_text();
std::string version_line();  // "reelix 3.2", with its new line

}  // namespace reelix
