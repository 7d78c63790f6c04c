// SignalWatch: every signal whose default action ends the process without a core dump
// (SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM ...) becomes a request to
// end, which remembers the first such signal; SIGWINCH becomes a pending resize. Each
// also writes a byte to a pipe so that a poll() on it wakes at once. The flags are
// process-wide, so only one watch may exist at a time; it restores the old handlers.
#pragma once

#include <array>
#include <csignal>

namespace reelix {

class SignalWatch {
 public:
  SignalWatch();  // throws std::logic_error when another watch exists
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable after any watched signal; poll() it beside the terminal.
  int wake_fd() const { return read_fd_; }
  // Empties the pipe once the flags have been looked at.
  void drain() const;

  // The number of the first signal that asked the program to end, 0 while none has.
  int end_signal() const;
  // True once for each burst of SIGWINCH.
  bool take_resize();

  // The signals that end the program cleanly, SIGWINCH last.
  static constexpr std::array<int, 16> kWatched = {
      SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,   SIGALRM,
      SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT, SIGWINCH};

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::array<struct sigaction, kWatched.size()> old_{};
};

}  // namespace reelix
