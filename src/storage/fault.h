// RuntimeFault: the one exception type for faults the program cannot go on from.
// Services throw it; the entry procedure catches it and calls the error handler of
// its kind, which draws the "SYSTEM ERROR" box and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace reelix {

enum class FaultKind { open, database, expression, undefined, miscellaneous, printer };

struct RuntimeFault : std::runtime_error {
  RuntimeFault(FaultKind fault_kind, std::string description, std::string fault_model = {},
               std::string operand1 = {}, int error_number = 0)
      : std::runtime_error(description),
        kind(fault_kind),
        info(std::move(description)),
        model(std::move(fault_model)),
        operand(std::move(operand1)),
        dos_error(error_number) {}

  FaultKind kind;
  std::string info;       // short description: "open error", "index file corrupted" ...
  std::string model;      // the operation: "USE", "SET INDEX", "_1 + _2" ...
  std::string operand;    // first operand: the file name of an open error, the unknown name ...
  int dos_error;          // open errors: the DOS error number (errno mapped where one exists)
  std::string procedure;  // filled in by the entry procedure from the running-procedure stack
};

// Maps an errno value to the DOS error number shown in the open-error box; values with
// no DOS counterpart are returned unchanged.
int dos_error_number(int errno_value);

}  // namespace reelix
