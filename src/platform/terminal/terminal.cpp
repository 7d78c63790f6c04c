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
#include <string>
#include <system_error>

#include "codec/charset.h"
#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

// How long a terminal asked to grow to the screen's size is given to do so before the
// notice that it is too small shows: a terminal that follows does so at once.
constexpr std::chrono::milliseconds kGrowWait{500};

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
  ask_to_grow();
  painter_.invalidate();
  painter_.flush(*session_);
}

void Terminal::ask_to_grow() {
  if (rows_ >= kRows && cols_ >= kCols) return;
  // xterm's window operation 8 (resize the text area), which xterm, VTE terminals and
  // others honour and the rest ignore: most windows open at 80 x 24, one row short.
  write_out("\x1b[8;" + std::to_string(std::max(rows_, kRows)) + ';' +
            std::to_string(std::max(cols_, kCols)) + 't');
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + kGrowWait;
  for (;;) {
    if (signals_.take_resize()) {
      (void)take_new_size();
      if (rows_ >= kRows && cols_ >= kCols) return;
    }
    // A request to end is the next event's to report.
    if (signals_.end_signal() != 0) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    pollfd wake{signals_.wake_fd(), POLLIN, 0};
    if (::poll(&wake, 1, static_cast<int>(left)) > 0) signals_.drain();
  }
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
  // A frame left pending goes out when the program waits, never on a look that does not
  // wait: emptying the type-ahead buffer looks so, and a question drawn just before must
  // not reach the screen while the keys typed before it are still being thrown away, or
  // an answer typed the moment it shows would go with them.
  if (session_ && timeout_ms != 0) painter_.flush(*session_);
  bool expire_due = false;  // the last poll found nothing to read
  for (bool last_look = false;;) {
    if (std::optional<InputEvent> e = decoded()) return e;
    if (int sig = signals_.end_signal()) return terminate_event(sig);
    if (signals_.take_resize() && take_new_size()) return event_of(InputEvent::Kind::resize);
    // The terminal went away (the window closed, the line hung up): nothing more can
    // be typed, and polling it would only report it again at once.
    if (session_ && gone_) return terminate_event(SIGHUP);
    const Clock::time_point now = Clock::now();
    // What the decoder waits for is given up only when its time has passed with
    // nothing more to read: a program held up (a loaded machine) past the deadline
    // first reads what came meanwhile.
    if (expire_due && decoder_.deadline() && now >= *decoder_.deadline()) {
      decoder_.expire(now);
      expire_due = false;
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
    if (std::optional<Clock::time_point> ends = decoder_.deadline()) {
      auto until_end = std::max(0, static_cast<int>(ceil<milliseconds>(*ends - now).count()));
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
    expire_due = n == 0;
    if (n <= 0) continue;
    if ((fds[0].revents & POLLIN) != 0) signals_.drain();
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) read_input();
  }
}

std::optional<InputEvent> Terminal::decoded() {
  std::optional<TerminalInput> in = decoder_.next();
  if (!in) return std::nullopt;
  if (in->kind != TerminalInput::Kind::mouse) {
    InputEvent e = event_of(in->kind == TerminalInput::Kind::key ? InputEvent::Kind::key
                                                                 : InputEvent::Kind::paste);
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
    decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)),
                  std::chrono::steady_clock::now());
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
