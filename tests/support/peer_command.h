// Running the external programs that check our files (dBASE readers from Debian): a
// shell command whose output is returned, with a non-zero exit failing the test, so a
// peer that is not installed is a failure, never a silent pass.
#pragma once

#include <string>
#include <vector>

namespace reelix::testing {

std::string shell_quoted(const std::string& s);
// Standard output and error together.
std::string run_peer(const std::string& command);
std::vector<std::string> split(const std::string& s, char sep);

}  // namespace reelix::testing
