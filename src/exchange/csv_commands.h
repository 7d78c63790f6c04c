// --export FILE and --import FILE on the catalogue the full screen would open, holding
// its lock, each ending with one "reelix: " line on standard error. The status is 0
// when the work is done, 1 when it could not be (a CSV with a bad row, a fault of the
// catalogue's files: nothing was imported), and 128 + n when signal n asked it to stop
// (an import then undone whole).
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace reelix {

struct Runtime;
struct RuntimeFault;

struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool in_closed = false;  // the program was started with standard input closed
};

// The number of the first signal that asked the run to stop; 0 while none has.
using StopSignal = std::function<int()>;

int run_export(Runtime& rt, const std::string& file, CommandStreams io,
               const StopSignal& stop = {});
// Adds the rows new to the catalogue or, replacing, makes the catalogue exactly the
// file's rows (every row, a row the file holds twice twice); all or nothing either way.
enum class ImportMode : std::uint8_t { add, replace };
int run_import(Runtime& rt, const std::string& file, CommandStreams io, const StopSignal& stop = {},
               ImportMode mode = ImportMode::add);

// A fault as the line after "reelix: " says it, with the system's words for an open.
std::string fault_line(const RuntimeFault& f);
// "reelix: " + what on `err`; the status 1.
int cannot(std::ostream& err, const std::string& what);

}  // namespace reelix
