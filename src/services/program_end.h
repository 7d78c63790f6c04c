// ProgramEnd: ending the program is an exception, so that every open table and the
// terminal are given back on the way out. run_reelix catches it and returns `status`.
#pragma once

namespace reelix {

struct ProgramEnd {
  int status = 0;            // 0 for a normal quit
  bool keep_screen = false;  // an error exit: the final screen stays on the terminal
};

// The process was asked to stop by signal `sig` (SIGHUP, SIGTERM ...): the program ends
// cleanly at once with the status the shell shows for a process that signal ended.
inline constexpr int terminated_status(int sig) {
  return 128 + sig;
}

}  // namespace reelix
