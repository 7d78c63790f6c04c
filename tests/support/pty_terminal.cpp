/*
 * Runs a program on a pseudo-terminal and shows its output on a libvterm screen, so a test can
 * type at it and read back what a user would see. Output goes from the master descriptor through
 * read_available() into both output_ and libvterm, whose callbacks keep the cursor, modes, bells
 * and scrollback up to date. Encoded keys and answers to terminal queries come back through
 * on_output() into replies_, and send_replies() writes them to the program. There is no reader
 * thread: the screen moves on only when a call reads, and cell(), row_text() and contains() show
 * the state as last read.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "codec/utf8.h"

extern char** environ;

namespace reelix::testing {

namespace {

using Clock = std::chrono::steady_clock;

// ANSI colour numbers back to the PC's order (black, blue, green, cyan, red ...).
int ansi_to_pc(int ansi) {
  // The two orders differ by swapping the red and blue bits: ANSI 1 (red) becomes 4 and ANSI 4
  // (blue) becomes 1. Bit 3, brightness, is carried over, so ANSI 9 gives 4 | 8 = 12.
  constexpr std::array<int, 8> kPc = {0, 4, 2, 6, 1, 5, 3, 7};
  // Indexes from 16 up belong to the 256-colour palette and have no PC colour.
  if (ansi < 0 || ansi > 15) return -1;
  return kPc[static_cast<std::size_t>(ansi & 7)] | (ansi & 8);
}

std::string cell_text(const VTermScreenCell& c) {
  std::string s;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) append_utf8(s, c.chars[i]);
  // An erased cell holds no characters; reading it as a blank keeps the text after it in its
  // column.
  return s.empty() ? std::string(" ") : s;
}

int colour_index(const VTermColor& c, bool foreground) {
  // The default flag is kept beside the colour's type, so it is tested first; otherwise a default
  // colour would be reported as an index or as RGB.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;  // an RGB colour: not something the program under test sends
}

std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> environment(const PtyOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    std::size_t eq = entry.find('=');
    if (eq != std::string_view::npos)
      env[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
  }
  // Curses programs let these two override the terminal's real size, so values inherited from the
  // runner would defeat the size given to forkpty() and later resizes.
  env.erase("LINES");
  env.erase("COLUMNS");
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  // Applied last, so a test can override even TERM or the locale. An empty value removes the
  // variable, which means a variable cannot be passed on as empty.
  for (const auto& [name, value] : options.env) {
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  }
  std::vector<std::string> out;
  out.reserve(env.size());
  for (const auto& [name, value] : env) {
    std::string entry = name;
    entry += '=';
    entry += value;
    out.push_back(std::move(entry));
  }
  return out;
}

// The null-terminated pointer array execve() takes.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  // The extra element stays null and ends the array. The others point into `strings`, which must
  // outlive the result and stay unchanged.
  std::vector<char*> out(strings.size() + 1, nullptr);
  std::transform(strings.begin(), strings.end(), out.begin(),
                 [](std::string& s) { return s.data(); });
  return out;
}

}  // namespace

int ScreenCell::pc_fg() const {
  if (fg < 0) return -1;
  // Bold brightens only the eight base colours: bold 3 becomes 11, which is PC 14, while 11 stays
  // 11 with or without bold.
  return ansi_to_pc(bold && fg < 8 ? fg + 8 : fg);
}

int ScreenCell::pc_bg() const {
  return bg < 0 ? -1 : ansi_to_pc(bg);
}

PtyTerminal::PtyTerminal(const std::filesystem::path& program, PtyOptions options)
    : rows_(options.rows), cols_(options.cols) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the address of this table and of `this`, so both must stay in place as long as
  // the screen is used.
  callbacks_.settermprop = on_settermprop;
  callbacks_.movecursor = on_movecursor;
  callbacks_.bell = on_bell;
  callbacks_.sb_pushline = on_pushline;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // The reset follows the callbacks so that the initial cursor state reaches them too, and it must
  // come before the first output is parsed.
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before the fork.
  std::string path = program.string();
  std::vector<std::string> args;
  args.push_back(path);
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv = c_strings(args);
  std::vector<std::string> env = environment(options);
  std::vector<char*> envp = c_strings(env);
  std::string dir = options.working_dir.string();

  winsize ws{};
  ws.ws_row = static_cast<decltype(ws.ws_row)>(rows_);
  ws.ws_col = static_cast<decltype(ws.ws_col)>(cols_);
  // The child gets the new terminal as its controlling terminal and standard streams, with the
  // size already set, so its first size query is right.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The test runner may ignore or block signals; the program must get them afresh.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : options.blocked_signals) sigaddset(&blocked, sig);
    // The signal mask survives execve(), so it is replaced whole. Failures leave by _exit(), which
    // neither runs the runner's exit handlers nor flushes its buffers a second time; code 126
    // means the setup failed.
    if (sigprocmask(SIG_SETMASK, &blocked, nullptr) != 0) _exit(126);
    // Ignored signals stay ignored across execve(), unlike handlers, so each is put back to its
    // default.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM})
      if (signal(sig, SIG_DFL) == SIG_ERR) _exit(126);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve() fails; the test sees exit code 127.
    _exit(127);
  }
  // read_available() reads until nothing is left, which would hang on a blocking descriptor.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // A program started later must not inherit the master: its copy would keep this terminal open
  // after hang_up().
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyTerminal::~PtyTerminal() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so the blocking wait ends, and no zombie is left behind.
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

void PtyTerminal::write_master(std::string_view bytes) {
  // One deadline covers the whole string, however many partial writes it takes.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the program is gone
    if (Clock::now() > deadline) throw std::runtime_error("the program does not read its input");
    // The program's input is full: let it run (and drain its output) meanwhile.
    read_available();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PtyTerminal::send(std::string_view bytes) {
  write_master(bytes);
}

void PtyTerminal::send_replies() {
  while (!replies_.empty()) {
    std::string bytes;
    // Emptied before writing, because write_master() may read output and so collect new replies,
    // or come back here; the same bytes are then not sent twice, and the loop picks up the new
    // ones.
    bytes.swap(replies_);
    write_master(bytes);
  }
}

void PtyTerminal::press(int key, int mods) {
  pump();  // the key's encoding depends on modes set by output not yet read
  vterm_keyboard_key(vt_, static_cast<VTermKey>(key), static_cast<VTermModifier>(mods));
  send_replies();
}

void PtyTerminal::type(char32_t ch, int mods) {
  pump();
  vterm_keyboard_unichar(vt_, ch, static_cast<VTermModifier>(mods));
  send_replies();
}

void PtyTerminal::paste(std::string_view utf8) {
  pump();
  vterm_keyboard_start_paste(vt_);
  // The start marker is queued in replies_ while send() writes directly, so it must go out before
  // the text. libvterm makes the markers only if the program has turned bracketed paste on.
  send_replies();
  send(utf8);
  vterm_keyboard_end_paste(vt_);
  send_replies();
}

bool PtyTerminal::bracketed_paste() const {
  const std::size_t on = output_.rfind("\x1b[?2004h");
  const std::size_t off = output_.rfind("\x1b[?2004l");
  // The later of the two switches wins: on at offset 10 and off at 50 gives false, as does a
  // program that never switched it on.
  return on != std::string::npos && (off == std::string::npos || off < on);
}

void PtyTerminal::mouse_move(int row, int col) {
  pump();
  vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
  send_replies();
}

void PtyTerminal::mouse_button(int button, bool pressed) {
  pump();
  // The button is reported at the position of the last mouse_move(), and only if the program has
  // asked for mouse reports.
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
  send_replies();
}

void PtyTerminal::resize(int cols, int rows) {
  // Output drawn for the old size must be parsed before the grid changes. The grid is then changed
  // before the program is told, so its redraw meets the new size.
  pump();
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<decltype(ws.ws_row)>(rows);
  ws.ws_col = static_cast<decltype(ws.ws_col)>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

void PtyTerminal::kill(int sig) {
  if (running()) ::kill(pid_, sig);
}

void PtyTerminal::hang_up() {
  pump();
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  // Keeps read_available() and pump() off the closed descriptor.
  eof_ = true;
}

bool PtyTerminal::read_available() {
  bool got = false;
  std::array<char, 4096> buf{};
  while (!eof_) {
    ssize_t n = ::read(master_, buf.data(), buf.size());
    if (n > 0) {
      output_.append(buf.data(), static_cast<std::size_t>(n));
      // The callbacks run inside this call, after the whole chunk has been added to output_.
      vterm_input_write(vt_, buf.data(), static_cast<std::size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    eof_ = true;  // EIO: every holder of the pty's other end has closed it
  }
  if (got) vterm_screen_flush_damage(screen_);
  send_replies();
  return got;
}

void PtyTerminal::pump(std::chrono::milliseconds wait) {
  if (!eof_ && wait.count() > 0) {
    pollfd fd{master_, POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(wait.count()));
  }
  read_available();
  reap(false);
}

void PtyTerminal::reap(bool block) {
  // The status can be collected only once; afterwards the pid may belong to another process.
  if (status_) return;
  int st = 0;
  rusage ru{};
  // wait4() also gives the CPU time used, which /proc no longer shows once the child is reaped.
  pid_t r = wait4(pid_, &st, block ? 0 : WNOHANG, &ru);
  if (r != pid_) return;
  ExitStatus s;
  s.exited = WIFEXITED(st);
  // A killed program has code 0 too, so `exited` or `signal` must be looked at first.
  s.code = s.exited ? WEXITSTATUS(st) : 0;
  s.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
  auto seconds = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
  };
  s.cpu_seconds = seconds(ru.ru_utime) + seconds(ru.ru_stime);
  status_ = s;
}

bool PtyTerminal::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Read before the first test, so even a zero timeout takes in output that is already waiting.
    pump();
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (eof_) {
      // The program has ended and all it wrote is read: nothing can change now.
      if (status_) return false;
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    } else {
      // Short waits let conditions that bring no output, such as the program's exit, be noticed as
      // well.
      pump(std::min(left, std::chrono::milliseconds(20)));
    }
  }
}

bool PtyTerminal::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return contains(text); }, timeout);
}

bool PtyTerminal::wait_stable(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last_change = Clock::now();
  std::size_t seen = output_.size();
  while (Clock::now() < deadline) {
    pump(std::chrono::milliseconds(10));
    // Counts bytes, not changes on the screen: a redraw of the same picture also restarts the
    // quiet period.
    if (output_.size() != seen) {
      seen = output_.size();
      last_change = Clock::now();
    } else if (Clock::now() - last_change >= quiet) {
      return true;
    }
  }
  return false;
}

// Returns nullopt if the program is still running at the timeout. After the exit, the wait for the
// last output is limited to a second, since a surviving descendant may hold the terminal open.
std::optional<ExitStatus> PtyTerminal::wait_exit(std::chrono::milliseconds timeout) {
  if (!wait_until([&] { return status_.has_value(); }, timeout)) return std::nullopt;
  // Output still in the pty after the exit.
  if (!eof_) wait_until([&] { return eof_; }, std::chrono::seconds(1));
  return status_;
}

ScreenCell PtyTerminal::cell(int row, int col) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
  ScreenCell out;
  out.text = cell_text(c);
  out.fg = colour_index(c.fg, true);
  out.bg = colour_index(c.bg, false);
  out.bold = c.attrs.bold != 0;
  out.blink = c.attrs.blink != 0;
  out.reverse = c.attrs.reverse != 0;
  out.underline = c.attrs.underline != 0;
  return out;
}

std::string PtyTerminal::row_text(int row) const {
  std::string s;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    if (c.width == 0) continue;  // the right half of a wide character
    s += cell_text(c);
  }
  return rstrip(s);
}

std::string PtyTerminal::screen_text() const {
  std::string s;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) s += '\n';
    s += row_text(row);
  }
  return s;
}

// Searches row by row, so text that wraps onto the next row is not found, nor are blanks at the
// end of a row, which row_text() strips.
bool PtyTerminal::contains(std::string_view text) const {
  for (int row = 0; row < rows_; ++row)
    if (row_text(row).find(text) != std::string::npos) return true;
  return false;
}

double PtyTerminal::cpu_seconds() const {
  if (status_) return status_->cpu_seconds;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // Skips the parenthesis and the blank, so the first field read is number 3. Fields 14 and 15 are
  // user and system time in clock ticks: 150 ticks at 100 a second give 1.5 seconds.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  std::int64_t ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stoll(field);
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::int64_t PtyTerminal::write_calls() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
  std::string name;
  std::int64_t value = 0;
  while (in >> name >> value)
    if (name == "syscw:") return value;
  // The counter could not be read, for example because the process has been reaped.
  return -1;
}

bool PtyTerminal::cooked_mode() const {
  termios modes{};
  // On Linux the master reports the settings the program made on its own end.
  if (tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

int PtyTerminal::on_settermprop(VTermProp prop, VTermValue* val, void* self) {
  auto* t = static_cast<PtyTerminal*>(self);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      t->alt_screen_ = val->boolean != 0;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      t->cursor_visible_ = val->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      t->mouse_mode_ = val->number;
      break;
    default:
      break;
  }
  return 1;
}

int PtyTerminal::on_movecursor(VTermPos pos, VTermPos /*old*/, int /*visible*/, void* self) {
  auto* t = static_cast<PtyTerminal*>(self);
  t->cursor_row_ = pos.row;
  t->cursor_col_ = pos.col;
  // Runs in the middle of parsing: the watcher sees the screen as it stands at this move, before
  // the rest of the chunk is drawn. It must not pump, which would enter libvterm again.
  if (t->frame_watch_) t->frame_watch_();
  return 1;
}

int PtyTerminal::on_bell(void* self) {
  ++static_cast<PtyTerminal*>(self)->bells_;
  return 1;
}

int PtyTerminal::on_pushline(int cols, const VTermScreenCell* cells, void* self) {
  std::string s;
  for (int i = 0; i < cols; ++i) s += cell_text(cells[i]);
  // The text is copied because the cells belong to libvterm and are lent only for this call.
  static_cast<PtyTerminal*>(self)->scrollback_.push_back(rstrip(s));
  return 1;
}

void PtyTerminal::on_output(const char* bytes, std::size_t len, void* self) {
  // Inside libvterm: the bytes are sent once it has returned.
  static_cast<PtyTerminal*>(self)->replies_.append(bytes, len);
}

}  // namespace reelix::testing
