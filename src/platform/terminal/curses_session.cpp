#include "platform/terminal/curses_session.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/key_codes.h"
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

constexpr int kEscDelayMs = 25;
constexpr int kOwnKeyCodes = 0x6000;
// Any-motion mouse tracking: the stock xterm entries enable click reporting only.
constexpr const char* kMotionOn = "\x1b[?1003h";
constexpr const char* kMotionOff = "\x1b[?1003l";

// terminfo marks a cancelled capability with the address -1.
bool is_present(const char* cap) {
  return cap != nullptr &&
         cap != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

bool has_string_cap(const char* name) {
  return is_present(tigetstr(name));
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
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  nodelay(stdscr, TRUE);  // reads never block; waiting is done in poll()
  set_escdelay(kEscDelayMs);
  set_up_colours();
  look_up_extended_keys();
  erase();
  refresh();
  set_up_mouse();
}

CursesSession::~CursesSession() {
  end();
}

void CursesSession::end() noexcept {
  if (screen_ == nullptr) return;
  crash_restore::disarm();
  if (mouse_) {
    // Ending must not fail: the terminal may be gone already (closed window).
    (void)send_raw(kMotionOff);
    mousemask(0, nullptr);
  }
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

bool CursesSession::send_raw(std::string_view bytes) noexcept {
  // ncurses writes its own buffer straight to the descriptor after each refresh; so
  // does this, between two refreshes, so the order on the wire is kept.
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void CursesSession::resize(int rows, int cols) {
  resize_term(rows, cols);
  // ncurses set the scroll region for the old size when it started and takes it to
  // span the whole screen from then on; some terminals (tmux) keep it through a resize,
  // so a later full-screen scroll would move only the old rows. The full repaint below
  // places the cursor afresh after the region has moved it.
  send_cap(tiparm(tigetstr("csr"), 0, rows - 1));
  clearok(curscr, TRUE);
}

void CursesSession::send_cap(const char* cap) {
  if (!is_present(cap)) return;
  // putp applies the padding a description may ask for ($<5>) and writes through
  // stdout, which goes out now, between two of ncurses' own flushed updates.
  // Only used where a lost sequence does no harm (ending, or a repaint that follows).
  putp(cap);
  (void)std::fflush(stdout);
}

void CursesSession::set_up_colours() {
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    depth_ = ColourDepth::sixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    depth_ = ColourDepth::eight;
  } else {
    return;
  }
  int fg_count = depth_ == ColourDepth::sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fg_count; ++fg) {
      CellColours c;
      c.fg = fg;
      c.bg = bg;
      int pair = colour_pair(c, depth_);
      if (pair != 0) init_extended_pair(pair, fg, bg);
    }
  }
}

void CursesSession::set_up_mouse() {
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);  // presses and releases as they come, no folded clicks
  mouse_ = ::has_mouse() == TRUE;
  if (mouse_) {
    // After ncurses' own mode switch (sent and flushed by this refresh), which
    // would otherwise override it.
    refresh();
    if (!send_raw(kMotionOn)) throw PlatformError("Reelix cannot write to the terminal");
  }
}

void CursesSession::look_up_extended_keys() {
  struct Named {
    const char* cap;
    int key;
  };
  constexpr std::array<Named, 6> kCtrlKeys = {{
      {"kHOM5", key::ctrl_home},
      {"kEND5", key::ctrl_end},
      {"kPRV5", key::ctrl_pgup},
      {"kNXT5", key::ctrl_pgdn},
      {"kLFT5", key::ctrl_left},
      {"kRIT5", key::ctrl_right},
  }};
  for (const Named& n : kCtrlKeys) {
    if (!has_string_cap(n.cap)) continue;  // absent on TERM=linux: the key stays unknown
    int code = key_defined(tigetstr(n.cap));
    if (code > 0) keys_.add_extended(code, n.key);
  }
  // Ctrl+Enter as terminals that tell it from Enter send it (xterm with
  // modifyOtherKeys, and the CSI u form of libvterm and kitty); a plain ^J is 10
  // already. The codes are ours, far above those ncurses hands out.
  constexpr std::array<const char*, 2> kCtrlEnter = {"\x1b[13;5u", "\x1b[27;5;13~"};
  int code = kOwnKeyCodes;
  for (const char* sequence : kCtrlEnter) {
    if (key_defined(sequence) == 0 && define_key(sequence, code) == OK)
      keys_.add_extended(code, key::ctrl_enter);
    ++code;
  }
}

}  // namespace reelix
