#include "platform/terminal/terminal.h"

#include <langinfo.h>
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

#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

bool locale_is_utf8() {
  const char* set = nl_langinfo(CODESET);
  return set != nullptr && std::strcmp(set, "UTF-8") == 0;
}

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

Terminal::Terminal() : utf8_(locale_is_utf8()), painter_(utf8_) {}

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
    // that the top of the screen does not scroll away.
    int rows = rows_ > kRows ? kRows : std::max(1, rows_ - 1);
    write_out(kept_screen_bytes(keep->cells(), depth, utf8_, rows));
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
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  if (session_) painter_.flush(*session_);
  if (!pending_.empty()) {
    InputEvent e = pending_.front();
    pending_.pop_front();
    return e;
  }
  for (;;) {
    if (int sig = signals_.end_signal()) return terminate_event(sig);
    if (signals_.take_resize() && take_new_size()) return event_of(InputEvent::Kind::resize);
    if (session_) {
      InputEvent event;
      Read r = read_input(event);
      if (r != Read::nothing) empty_reads_ = 0;
      if (r == Read::event) return event;
      if (r == Read::nothing_useful) continue;  // more input may be buffered
      // The terminal went away (the window closed, the line hung up): nothing more can
      // be typed, and polling it would only report it again at once.
      if (terminal_gone()) return terminate_event(SIGHUP);
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (timeout_ms == 0 || left <= 0) return std::nullopt;
      wait_ms = static_cast<int>(left);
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
    if (count == 2) {
      if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hung_up_ = true;
      // Readable, yet the read that follows finds nothing: end of file.
      if ((fds[1].revents & POLLIN) != 0) ++empty_reads_;
    }
  }
}

bool Terminal::terminal_gone() const {
  // A key may arrive a byte at a time (a UTF-8 character, an escape sequence), each
  // byte a read that yields nothing yet; only a run of them means end of file.
  constexpr int kEmptyReadsAtEnd = 8;
  return hung_up_ || empty_reads_ > kEmptyReadsAtEnd;
}

Terminal::Read Terminal::read_input(InputEvent& event) {
  wint_t ch = 0;
  int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return Read::nothing;
  if (rc == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      if (!take_new_size()) return Read::nothing_useful;
      event = event_of(InputEvent::Kind::resize);
      return Read::event;
    }
    if (ch == KEY_MOUSE) {
      MEVENT m{};
      if (getmouse(&m) != OK) return Read::nothing_useful;
      std::vector<MouseState> states = mouse_.update(m.bstate, m.y, m.x);
      event = event_of(InputEvent::Kind::mouse);
      event.mouse = states.front();
      for (std::size_t i = 1; i < states.size(); ++i) {
        InputEvent later = event_of(InputEvent::Kind::mouse);
        later.mouse = states[i];
        pending_.push_back(later);
      }
      return Read::event;
    }
    std::optional<int> code = session_->keys().function_key(static_cast<int>(ch));
    if (!code) return Read::nothing_useful;
    event.key = *code;
    return Read::event;
  }
  std::optional<int> code = session_->keys().character(static_cast<char32_t>(ch));
  if (!code) return Read::nothing_useful;
  event.key = *code;
  return Read::event;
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
