#include "platform/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "codec/charset.h"
#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

// How long after an Esc a further byte still belongs to it (as the start of a
// sequence): long enough for any terminal's sequence to arrive whole, short enough that
// Esc answers at once.
constexpr std::chrono::milliseconds kEscapeDelay{25};

// Before the full-screen interface has asked the terminal itself; the start of the
// full screen gives the answer of the terminal's description.
bool colour_guess() {
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && *no_colour != '\0') return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  std::string_view t(term);
  return t != "dumb" && t.find("mono") == std::string_view::npos && !t.ends_with("-m");
}

InputEvent event_of(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

InputEvent terminate_event(int sig) {
  InputEvent e = event_of(InputEvent::Kind::terminate);
  e.key = sig;
  return e;
}

}  // namespace

Terminal::Terminal() : utf8_(locale_is_utf8()), painter_(utf8_), decoder_(utf8_) {}

void Terminal::start_full_screen() {
  if (session_) return;
  session_.emplace();
  depth_seen_ = session_->depth();
  started_once_ = true;
  rows_ = session_->rows();
  cols_ = session_->cols();
  painter_.invalidate();
  painter_.flush(*session_);
}

void Terminal::end_full_screen(const VideoBuffer* keep) {
  if (session_) {
    session_->end();
    session_.reset();
    painter_.invalidate();
  }
  if (keep != nullptr) {
    ColourDepth depth = started_once_    ? depth_seen_
                        : colour_guess() ? ColourDepth::sixteen
                                         : ColourDepth::none;
    // The prompt comes on the line below: on a terminal of 25 rows or fewer the bottom
    // row gives way to it (the error box leaves the cursor on row 23 for that), so
    // that the top of the screen does not scroll away. On a wider terminal the screen
    // keeps the columns it had in the middle.
    int rows = rows_ > kRows ? kRows : std::max(1, rows_ - 1);
    write_out(
        kept_screen_bytes(keep->cells(), depth, utf8_, rows, screen_offset(rows_, cols_).left));
  }
}

void Terminal::present(const VideoBuffer& video, bool force) {
  if (session_) painter_.present(*session_, video, force);
}

void Terminal::write_console(std::string_view cp437) {
  write_out(console_bytes(cp437, utf8_));
}

void Terminal::bell() {
  if (session_)
    beep();
  else
    write_out("\a");
}

bool Terminal::colour() const {
  if (session_ || started_once_) return depth_seen_ != ColourDepth::none;
  return colour_guess();
}

std::optional<InputEvent> Terminal::next_event(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::ceil;
  using std::chrono::milliseconds;
  const Clock::time_point deadline = Clock::now() + milliseconds(timeout_ms);
  if (session_) painter_.flush(*session_);
  for (bool last_look = false;;) {
    if (std::optional<InputEvent> e = decoded()) return e;
    if (int sig = signals_.end_signal()) return terminate_event(sig);
    if (signals_.take_resize() && take_new_size()) return event_of(InputEvent::Kind::resize);
    // The terminal went away (the window closed, the line hung up): nothing more can
    // be typed, and polling it would only report it again at once.
    if (session_ && gone_) return terminate_event(SIGHUP);
    const Clock::time_point now = Clock::now();
    if (decoder_.incomplete() && now >= escape_ends_) {
      decoder_.expire();
      continue;
    }
    if (last_look) return std::nullopt;
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      auto left = ceil<milliseconds>(deadline - now).count();
      wait_ms = left > 0 ? static_cast<int>(left) : 0;
      // Input already there is still read once; then the wait is over.
      last_look = wait_ms == 0;
    }
    if (decoder_.incomplete()) {
      auto until_end = static_cast<int>(ceil<milliseconds>(escape_ends_ - now).count());
      if (wait_ms < 0 || until_end < wait_ms) {
        wait_ms = until_end;
        last_look = false;
      }
    }
    std::array<pollfd, 2> fds{};
    fds[0] = {signals_.wake_fd(), POLLIN, 0};
    nfds_t count = 1;
    if (session_) {
      fds[1] = {session_->input_fd(), POLLIN, 0};
      count = 2;
    }
    int n = ::poll(fds.data(), count, wait_ms);
    if (n < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
    if (n <= 0) continue;
    if ((fds[0].revents & POLLIN) != 0) signals_.drain();
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) read_input();
  }
}

std::optional<InputEvent> Terminal::decoded() {
  std::optional<TerminalInput> in = decoder_.next();
  if (!in) return std::nullopt;
  if (in->kind == TerminalInput::Kind::key) {
    InputEvent e = event_of(InputEvent::Kind::key);
    e.key = in->key;
    return e;
  }
  // The terminal's cell, counted from the screen's corner in its middle.
  MouseReport m = in->mouse;
  const ScreenOffset at = screen_offset(rows_, cols_);
  m.row -= at.top;
  m.col -= at.left;
  InputEvent e = event_of(InputEvent::Kind::mouse);
  e.mouse = mouse_.update(m);
  return e;
}

void Terminal::read_input() {
  std::array<char, 4096> bytes{};
  const ssize_t n = ::read(session_->input_fd(), bytes.data(), bytes.size());
  if (n > 0) {
    decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)));
    if (decoder_.incomplete()) escape_ends_ = std::chrono::steady_clock::now() + kEscapeDelay;
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of file, or EIO: every holder of the terminal's other side has closed it.
  gone_ = true;
}

bool Terminal::take_new_size() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
    return false;
  int rows = ws.ws_row;
  int cols = ws.ws_col;
  if (rows == rows_ && cols == cols_) return false;
  rows_ = rows;
  cols_ = cols;
  if (session_) {
    session_->resize(rows, cols);
    painter_.invalidate();
    painter_.flush(*session_);
  }
  return true;
}

void Terminal::write_out(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "writing to the terminal");
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace reelix
