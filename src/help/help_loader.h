// Loading the help texts at start-up: HELPON says whether a usable help file (more than
// 12 records) was found, HLPARRAY then holds its lines unscrambled, record 1 first. An
// unreadable file only turns help off; the program goes on without it.
#pragma once

#include <filesystem>
#include <vector>

#include "help/help_location.h"

namespace reelix {

struct Runtime;

// Sets HELPON from the help file's presence and record count; returns it.
bool check_help_file(Runtime& rt,
                     const std::vector<std::filesystem::path>& installed = installed_help_dirs());
// When HELPON is true, fills HLPARRAY with every record of the help file; a file that
// can no longer be read (or has shrunk to 12 records or fewer) turns HELPON off.
void load_help_texts(Runtime& rt,
                     const std::vector<std::filesystem::path>& installed = installed_help_dirs());
// Both, as the opening screen does them.
void load_help(Runtime& rt,
               const std::vector<std::filesystem::path>& installed = installed_help_dirs());

}  // namespace reelix
