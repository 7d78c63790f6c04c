#include "support/peer_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace reelix::testing {

std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run_peer(const std::string& command) {
  std::string out;
  // Peers are command lines of other programs, run as a shell would run them.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");  // NOLINT(cert-env33-c)
  if (p == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  // A peer that is not installed exits 127, a missing Python module 1.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << command << " failed (status " << status << "):\n"
      << out;
  return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1)
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

}  // namespace reelix::testing
