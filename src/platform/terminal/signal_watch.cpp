#include "platform/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace reelix {

namespace {

// Written only by the handlers and read by the watch: the one place where state must
// be process-wide, since a signal handler has no other way to reach it.
volatile std::sig_atomic_t g_end_requested = 0;
volatile std::sig_atomic_t g_resize_pending = 0;
volatile std::sig_atomic_t g_wake_fd = -1;

void wake() {
  int saved = errno;
  int fd = g_wake_fd;
  if (fd >= 0) {
    char byte = 1;
    // A full pipe already wakes the poll; a lost byte does not matter.
    [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

void on_end_signal(int /*sig*/) {
  g_end_requested = 1;
  wake();
}

void on_resize_signal(int /*sig*/) {
  g_resize_pending = 1;
  wake();
}

void install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sigaction(sig, &sa, old) != 0)
    throw std::system_error(errno, std::generic_category(), "sigaction");
}

}  // namespace

SignalWatch::SignalWatch() {
  if (g_wake_fd >= 0) throw std::logic_error("only one SignalWatch may exist at a time");
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_end_requested = 0;
  g_resize_pending = 0;
  g_wake_fd = write_fd_;
  install(SIGHUP, on_end_signal, &old_hup_);
  install(SIGTERM, on_end_signal, &old_term_);
  // Ctrl+C is a key in raw mode; a SIGINT sent from outside ends the program as
  // cleanly as SIGTERM instead of through ncurses' own handler.
  install(SIGINT, on_end_signal, &old_int_);
  install(SIGWINCH, on_resize_signal, &old_winch_);
}

SignalWatch::~SignalWatch() {
  sigaction(SIGHUP, &old_hup_, nullptr);
  sigaction(SIGTERM, &old_term_, nullptr);
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGWINCH, &old_winch_, nullptr);
  g_wake_fd = -1;
  ::close(read_fd_);
  ::close(write_fd_);
}

void SignalWatch::drain() const {
  char buf[64];
  while (::read(read_fd_, buf, sizeof buf) > 0) {
  }
}

bool SignalWatch::end_requested() const {
  return g_end_requested != 0;
}

bool SignalWatch::take_resize() {
  if (g_resize_pending == 0) return false;
  g_resize_pending = 0;
  return true;
}

}  // namespace reelix
