// Crash tests kill a forked child that is changing the catalogue: SIGKILL, then the
// child reaped. A child that had already ended by itself (a fault in it) fails.
// killed_in_write(n) is the plan that kills the child halfway through its n-th write.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "storage/file/file.h"

namespace reelix::testing {

inline ::testing::AssertionResult killed(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "no such child";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child stopped by itself with status " << status;
}

// The n-th write (1-based) puts down half its bytes and the process is killed there.
inline FaultPlan killed_in_write(std::uint64_t n) {
  FaultPlan plan;
  plan.crash_at = [n, seen = std::uint64_t{0}](
                      std::string_view, std::uint64_t,
                      std::string_view bytes) mutable -> std::optional<std::size_t> {
    if (++seen == n) return bytes.size() / 2;
    return std::nullopt;
  };
  return plan;
}

}  // namespace reelix::testing
