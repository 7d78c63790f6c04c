#include "platform/terminal/crash_restore.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace reelix::crash_restore {

namespace {

constexpr std::array<int, 7> kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// A signal handler can reach nothing but process-wide data, and may not allocate:
// the bytes to send and the modes to restore are prepared here beforehand.
struct Saved {
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  struct termios modes {};
  int fd = -1;
  bool armed = false;
  std::array<struct sigaction, kFatal.size()> previous{};
};
Saved g_saved;

void on_fatal(int sig) {
  if (g_saved.armed) {
    g_saved.armed = false;
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, g_saved.bytes.data(), g_saved.length);
    if (g_saved.fd >= 0) tcsetattr(g_saved.fd, TCSANOW, &g_saved.modes);
  }
  for (std::size_t i = 0; i < kFatal.size(); ++i)
    if (kFatal[i] == sig) sigaction(sig, &g_saved.previous[i], nullptr);
  // Delivered to the previous action (a sanitizer's report, or the default core
  // dump) once this handler returns; a handler has no way to report a failure.
  (void)raise(sig);
}

void append(const char* s) {
  // terminfo marks a cancelled capability with the address -1.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1))  // NOLINT(performance-no-int-to-ptr)
    return;
  std::size_t n = std::strlen(s);
  if (g_saved.length + n > g_saved.bytes.size()) return;
  std::memcpy(g_saved.bytes.data() + g_saved.length, s, n);
  g_saved.length += n;
}

}  // namespace

void save_terminal_modes(int fd) {
  g_saved.fd = tcgetattr(fd, &g_saved.modes) == 0 ? fd : -1;
}

void arm(const char* keypad_off, const char* cursor_normal, const char* leave_alternate) {
  g_saved.length = 0;
  append("\x1b[?2004l\x1b[?1003l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h");
  append(keypad_off);
  append(cursor_normal);
  append(leave_alternate);
  append("\r\n");
  struct sigaction sa {};
  sa.sa_handler = on_fatal;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < kFatal.size(); ++i) sigaction(kFatal[i], &sa, &g_saved.previous[i]);
  g_saved.armed = true;
}

void disarm() {
  if (!g_saved.armed) return;
  g_saved.armed = false;
  for (std::size_t i = 0; i < kFatal.size(); ++i)
    sigaction(kFatal[i], &g_saved.previous[i], nullptr);
}

}  // namespace reelix::crash_restore
