#include "platform/terminal/curses_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform_error.h"
#include "platform/terminal/crash_restore.h"

// ncurses keeps allocations for the life of the process (and drops one when newterm
// refuses a terminal type); in sanitizer builds they are not this program's leaks.
// Weak, so that a program with suppressions of its own keeps those.
// The name is the sanitizer runtime's hook.
extern "C" __attribute__((weak, used)) const char*
__lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  return "leak:libtinfo.so\nleak:libncursesw.so\n";
}

namespace reelix {

namespace {

// Any-motion mouse tracking: the stock xterm entries enable click reporting only.
constexpr const char* kMotionOn = "\x1b[?1003h";
constexpr const char* kMotionOff = "\x1b[?1003l";
// Bracketed paste: pasted text comes between marks, so that none of it acts as a key.
// A terminal that has no such mode ignores the request.
constexpr const char* kPasteMarksOn = "\x1b[?2004h";
constexpr const char* kPasteMarksOff = "\x1b[?2004l";

bool has_string_cap(const char* name) {
  return cap_present(tigetstr(name));
}

}  // namespace

CursesSession::CursesSession() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0)
    throw PlatformError("Reelix needs a terminal: standard input or output is not one");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    throw PlatformError("Reelix needs a terminal type: TERM is not set");
  // Earlier output goes first; a failed flush shows again at ncurses' first write.
  (void)std::fflush(stdout);
  // Whatever the terminal was in before: what a crash must give back.
  crash_restore::save_terminal_modes(STDIN_FILENO);
  // newterm, unlike initscr, returns instead of ending the process on a bad TERM.
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr)
    throw PlatformError("Reelix cannot use TERM=\"" + std::string(term) +
                        "\": unknown terminal type");
  set_term(screen_);
  if (!has_string_cap("cup")) {
    end();
    throw PlatformError("Reelix cannot use TERM=\"" + std::string(term) +
                        "\": it cannot place the cursor");
  }
  crash_restore::arm(tigetstr("rmkx"), tigetstr("cnorm"), tigetstr("rmcup"));
  alternate_screen_ = has_string_cap("smcup");
  try {
    set_up();
  } catch (...) {
    end();  // a constructor that throws gets no destructor
    throw;
  }
}

void CursesSession::set_up() {
  raw();
  noecho();
  nonl();  // keeps Enter (CR, 13) apart from Ctrl+Enter (LF, 10)
  // Keypad transmit mode, sent now and taken back at the end as before; the keys are
  // decoded by the program in either mode.
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_up_colours();
  codes_ = TerminalCodes::from_terminfo(depth_);
  erase();
  refresh();
  if (!send(kPasteMarksOn)) throw PlatformError("Reelix cannot write to the terminal");
  set_up_mouse();
}

CursesSession::~CursesSession() {
  end();
}

void CursesSession::end() noexcept {
  if (screen_ == nullptr) return;
  crash_restore::disarm();
  // Ending must not fail: the terminal may be gone already (closed window).
  (void)send(kPasteMarksOff);
  if (mouse_) {
    (void)send(kMotionOff);
    mousemask(0, nullptr);
  }
  // The frames leave the terminal in the last cell's colours, which ncurses does not
  // know of: back to the terminal's own before the screen is cleared.
  send_cap(tigetstr("sgr0"));
  // The program's screen goes before the terminal is given back: a terminal without
  // an alternate screen would keep it under the prompt, and tmux reflows what an
  // alternate screen still holds onto the shell's screen and its history when the
  // pane's size changed since the program started.
  send_cap(tigetstr("clear"));
  curs_set(1);
  endwin();
  // endwin leaves the cursor on the bottom line; the prompt belongs at the top of the
  // cleared screen (or above a kept final screen), since nothing comes back there.
  if (!alternate_screen_ && has_string_cap("cup")) send_cap(tiparm(tigetstr("cup"), 0, 0));
  delscreen(screen_);
  screen_ = nullptr;
  mouse_ = false;
}

int CursesSession::input_fd() const {
  return STDIN_FILENO;
}

bool CursesSession::send(std::string_view bytes) noexcept {
  // ncurses writes its own buffer straight to the descriptor after each of its
  // updates; so does this, after its last one, so the order on the wire is kept.
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void CursesSession::resize(int rows, int cols) {
  // Only ncurses' own idea of the size: the painter clears and draws the terminal
  // itself, scroll region included.
  resize_term(rows, cols);
}

void CursesSession::send_cap(const char* cap) {
  if (!cap_present(cap)) return;
  // putp applies the padding a description may ask for ($<5>) and writes through
  // stdout, which goes out now, between two of ncurses' own flushed updates.
  // Only used where a lost sequence does no harm (ending, or a repaint that follows).
  putp(cap);
  (void)std::fflush(stdout);
}

void CursesSession::set_up_colours() {
  // The frames set colours with setaf and setab themselves: no colour pairs.
  if (!has_colors()) return;
  const int colours = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  if (colours >= 16 && pairs > 128) {
    depth_ = ColourDepth::sixteen;
  } else if (colours >= 8 && pairs >= 64) {
    depth_ = ColourDepth::eight;
  }
}

void CursesSession::set_up_mouse() {
  // The input decoder reads xterm's reports (SGR or X10); a terminal whose description
  // names neither has some other mouse (the console's gpm) or none.
  if (!has_string_cap("kmous") && !has_string_cap("XM")) return;
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouse_ = ::has_mouse() == TRUE;
  if (mouse_) {
    // After ncurses' own mode switch (sent and flushed by this refresh), which
    // would otherwise override it.
    refresh();
    if (!send(kMotionOn)) throw PlatformError("Reelix cannot write to the terminal");
  }
}

}  // namespace reelix
