// SignalWatch: SIGHUP, SIGTERM and SIGINT become a request to end, SIGWINCH a pending resize;
// each also writes a byte to a pipe so that a poll() on it wakes at once. The flags are
// process-wide, so only one watch may exist at a time; it restores the old handlers.
#pragma once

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

  // Stays true once one of them arrived.
  bool end_requested() const;
  // True once for each burst of SIGWINCH.
  bool take_resize();

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
  struct sigaction old_hup_ {};
  struct sigaction old_term_ {};
  struct sigaction old_int_ {};
  struct sigaction old_winch_ {};
};

}  // namespace reelix
