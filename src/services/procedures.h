// The stack of running named procedures. Each named procedure opens with a Proc guard;
// the stack names the caller for hot keys and help, and the procedure a fault arose
// in: the innermost guard left by an exception records its name for the handler.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace reelix {

class ProcStack {
 public:
  // The running procedure, "<startup>" when none is.
  std::string current() const { return names_.empty() ? "<startup>" : names_.back(); }
  std::size_t depth() const { return names_.size(); }

  void push(const std::string& name) { names_.push_back(name); }
  void pop(bool unwinding);

  // The procedure the last exception left first, or the running one when no guard
  // was left by it; reading it clears the record.
  std::string take_fault_procedure();

 private:
  std::vector<std::string> names_;
  std::optional<std::string> fault_;
};

class Proc {
 public:
  Proc(ProcStack& stack, const std::string& name)
      : stack_(stack), uncaught_(std::uncaught_exceptions()) {
    stack_.push(name);
  }
  ~Proc() { stack_.pop(std::uncaught_exceptions() > uncaught_); }
  Proc(const Proc&) = delete;
  Proc& operator=(const Proc&) = delete;

 private:
  ProcStack& stack_;
  int uncaught_;
};

}  // namespace reelix
