// RuntimeFault: the one exception type for faults the program cannot go on from.
// The engine and the services throw it typed (kind, cause, file, the system's errno);
// the error handlers above turn it into the "SYSTEM ERROR" box's lines and end the program.
#pragma once

#include <stdexcept>
#include <string>

namespace reelix {

enum class FaultKind { open, database, expression, undefined, miscellaneous, printer };

// Why a fault arose, for the code that must tell one failure from another; the texts
// are for people and are never looked into.
enum class FaultCause {
  unspecified,
  io,           // the system refused a read, write, flush or rename (a full disk ...)
  not_found,    // no file of that name, or a link that leads nowhere
  access,       // permission denied, a read-only disk or folder
  damaged,      // a file whose contents contradict themselves
  unsupported,  // a file this program does not handle (memo fields, not a regular file)
  in_use,       // another copy of the program holds the catalogue
  stopped,      // the user asked the work to stop (a signal), and it was undone
};

struct RuntimeFault : std::runtime_error {
  RuntimeFault(FaultKind fault_kind, std::string description, std::string fault_model = {},
               std::string operand1 = {})
      : std::runtime_error(description),
        kind(fault_kind),
        info(std::move(description)),
        model(std::move(fault_model)),
        operand(std::move(operand1)) {}

  RuntimeFault& because(FaultCause why) {
    cause = why;
    return *this;
  }

  FaultKind kind;
  std::string info;     // short description: "open error", "index file corrupted" ...
  std::string model;    // the operation: "USE", "SET INDEX", "_1 + _2" ...
  std::string operand;  // first operand: the file name of an open error, the unknown name ...
  FaultCause cause = FaultCause::unspecified;
  // The errno of the system call that failed, 0 when none did.
  int system_error = 0;
  // The file the fault is about, as the user knows it: storage gives the file's own
  // name (never a temporary's), the catalogue puts the DOS name ("C:MOVIE.D1X").
  std::string file;
};

// A fault about one file: `name` goes into the operand and into `file`.
RuntimeFault file_fault(FaultKind kind, std::string description, std::string model,
                        const std::string& name, FaultCause cause, int system_error = 0);

}  // namespace reelix
