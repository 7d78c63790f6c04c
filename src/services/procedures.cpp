/*
 * Keeps the innermost name while an exception unwinds: the first pop records it, outer pops leave
 * it.
 */
#include "services/procedures.h"

namespace reelix {

void ProcStack::pop(bool unwinding) {
  if (names_.empty()) return;
  if (unwinding && !fault_) fault_ = names_.back();
  names_.pop_back();
}

std::string ProcStack::take_fault_procedure() {
  std::string name = fault_ ? *fault_ : current();
  fault_.reset();
  return name;
}

}  // namespace reelix
