// The last way out of full-screen mode. While armed, a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, which an uncaught exception ends in,
// SIGSYS, SIGTRAP) writes the sequences that leave keypad-transmit mode, mouse mode,
// bracketed paste and the alternate screen and show the cursor, puts back the saved terminal modes,
// and then lets the signal's previous action run.
#pragma once

namespace reelix::crash_restore {

// Remembers the terminal modes of `fd` as they are now (before ncurses changes them).
void save_terminal_modes(int fd);
// Terminfo's strings for leaving keypad-transmit mode (rmkx), showing the cursor
// (cnorm) and leaving the alternate screen (rmcup); each may be null or absent.
void arm(const char* keypad_off, const char* cursor_normal, const char* leave_alternate);
void disarm();

}  // namespace reelix::crash_restore
