// Where REELIX.HLP is read from: the current directory of the current drive when the
// file is there, else the copy installed with the program: next to the executable (the
// build tree) or in the install's share/reelix, found relative to the executable's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace reelix {

struct Runtime;

// The installed places for an executable at `exe`, nearest first.
std::vector<std::filesystem::path> installed_help_dirs(const std::filesystem::path& exe);
// The same for the running program; empty when its path cannot be read.
std::vector<std::filesystem::path> installed_help_dirs();

// The help file to use; nothing when neither the current directory nor any of
// `installed` holds one.
std::optional<std::filesystem::path> find_help_file(
    const Runtime& rt, const std::vector<std::filesystem::path>& installed);

}  // namespace reelix
