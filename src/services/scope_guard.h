// The base of guards that put something back as their scope ends: not copyable, and
// ends_normally() tells the destructor whether the scope ends normally or is being left
// by an exception thrown after the guard was made.
#pragma once

#include <exception>

namespace reelix {

class ScopeGuard {
 public:
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 protected:
  ScopeGuard() = default;
  ~ScopeGuard() = default;
  [[nodiscard]] bool ends_normally() const { return std::uncaught_exceptions() <= uncaught_; }

 private:
  int uncaught_ = std::uncaught_exceptions();  // exceptions in flight when it was made
};

}  // namespace reelix
