// The files of a test's folder, compared as a user's `cmp` would: every file by name
// with its bytes, and a difference named by file and first offset, never printed whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "storage/file/folder_lock.h"

namespace reelix::testing {

// Every file of the folder by name, with its bytes.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[entry.path().filename().string()] = bytes.str();
  }
  return out;
}

// Named file by file, never printed whole.
inline void expect_same_files(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end()) {
      ADD_FAILURE() << name << " is gone";
    } else if (now->second != bytes) {
      const auto at =
          std::mismatch(bytes.begin(), bytes.end(), now->second.begin(), now->second.end());
      ADD_FAILURE() << name << " changed: " << bytes.size() << " bytes, now " << now->second.size()
                    << ", first difference at " << (at.first - bytes.begin());
    }
  }
  // The lock file every run takes may be new: it holds nothing.
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) && !(name == FolderLock::file_name && bytes.empty()))
      ADD_FAILURE() << name << " was not there before";
}

}  // namespace reelix::testing
