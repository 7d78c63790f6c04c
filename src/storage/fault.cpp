/*
 * Fills in the fields of a RuntimeFault that its constructor does not take: the file, the cause
 * and the errno.
 */
#include "storage/fault.h"

namespace reelix {

RuntimeFault file_fault(FaultKind kind, std::string description, std::string model,
                        const std::string& name, FaultCause cause, int system_error) {
  RuntimeFault fault(kind, std::move(description), std::move(model), name);
  fault.file = name;
  fault.cause = cause;
  fault.system_error = system_error;
  return fault;
}

}  // namespace reelix
