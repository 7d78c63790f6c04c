#include "platform/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace reelix {

namespace {

// Written only by the handlers and read by the watch: the one place where state must
// be process-wide, since a signal handler has no other way to reach it.
volatile std::sig_atomic_t g_end_signal = 0;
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

void on_end_signal(int sig) {
  if (g_end_signal == 0) g_end_signal = sig;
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
  g_end_signal = 0;
  g_resize_pending = 0;
  g_wake_fd = write_fd_;
  // Ctrl+C and Ctrl+\ are keys in raw mode; the same signals sent from outside end the
  // program as cleanly as SIGTERM, with the terminal given back and the tables closed.
  for (std::size_t i = 0; i < kWatched.size(); ++i)
    install(kWatched[i], kWatched[i] == SIGWINCH ? on_resize_signal : on_end_signal, &old_[i]);
}

SignalWatch::~SignalWatch() {
  for (std::size_t i = 0; i < kWatched.size(); ++i) sigaction(kWatched[i], &old_[i], nullptr);
  g_wake_fd = -1;
  ::close(read_fd_);
  ::close(write_fd_);
}

void SignalWatch::drain() const {
  char buf[64];
  while (::read(read_fd_, buf, sizeof buf) > 0) {
  }
}

int SignalWatch::end_signal() const {
  return g_end_signal;
}

bool SignalWatch::take_resize() {
  if (g_resize_pending == 0) return false;
  g_resize_pending = 0;
  return true;
}

}  // namespace reelix
