// Drive and directory routines of start-up over the platform's drive letters:
// CUR_DRV (0 = A), DRIVE (the letter) and ISDIR, which leaves a checked drive other
// than the current one in the directory it checked.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

struct Runtime;

int CUR_DRV(Runtime& rt);
std::string DRIVE(Runtime& rt);  // "C" on drive C
// True when the path can be made the current directory. The current drive's own
// directory is put back; another drive's stays where the path put it. Unmapped or
// unreachable drives give false quietly.
bool ISDIR(Runtime& rt, std::string_view path);

}  // namespace reelix
