// Crash tests kill a forked child that is changing the catalogue: SIGKILL, then the
// child reaped. A child that had already ended by itself (a fault in it) fails.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

namespace reelix::testing {

inline ::testing::AssertionResult killed(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "no such child";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child stopped by itself with status " << status;
}

}  // namespace reelix::testing
