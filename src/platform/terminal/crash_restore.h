// The last way out of full-screen mode. While armed, a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, which an uncaught exception ends in)
// writes the sequences that leave the alternate screen and mouse mode, puts back the
// saved terminal modes, and then lets the signal's previous action run.
#pragma once

namespace reelix::crash_restore {

// Remembers the terminal modes of `fd` as they are now (before ncurses changes them).
void save_terminal_modes(int fd);
// `leave_alternate` is terminfo's rmcup, or null.
void arm(const char* leave_alternate);
void disarm();

}  // namespace reelix::crash_restore
