// PtyTerminal: runs a program on a pseudo-terminal and reads its screen back through a
// real terminal emulator (libvterm), for tests of what a user's terminal would show.
// Output is read only inside the calls below (no threads); every wait has a timeout.
//
//   PtyOptions options;
//   options.args = {"--flag"};
//   PtyTerminal t(program, options);
//   ASSERT_TRUE(t.wait_for_text("READY")) << t.screen_text();
//   t.press(VTERM_KEY_FUNCTION(1));           // bytes as the emulator encodes the key
//   t.send("\n");                             // or raw bytes
//   EXPECT_EQ(t.cell(1, 0).text, "\u2554");
//   EXPECT_EQ(t.cell(1, 0).pc_fg(), 15);      // colours mapped back to PC numbers
//   t.send("Q");
//   auto status = t.wait_exit();
//   EXPECT_FALSE(t.alt_screen());             // the normal screen is back
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelix::testing {

using namespace std::chrono_literals;

struct PtyOptions {
  std::vector<std::string> args;  // argv[1...]
  int cols = 80;
  int rows = 25;
  // Set on top of this process's environment, after TERM=xterm-256color,
  // LANG=LC_ALL=C.UTF-8 (so each may be overridden); LINES and COLUMNS are removed.
  // An empty value removes the variable.
  std::map<std::string, std::string> env;
  std::filesystem::path working_dir;  // empty: this process's current folder
  // Signals the program starts with blocked (every other signal is unblocked and at
  // its default action).
  std::vector<int> blocked_signals;
};

// One screen cell as the emulator holds it.
struct ScreenCell {
  std::string text;  // UTF-8; " " for an empty cell
  int fg = -1;       // palette index, -1 for the terminal's default colour
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;

  // The colours as PC colour numbers (0-15; 1 blue, 4 red), -1 for a default colour.
  // A bold foreground of the 8 basic colours counts as its bright form, as 8-colour
  // terminals show it.
  int pc_fg() const;
  int pc_bg() const;
};

struct ExitStatus {
  bool exited = false;  // ended by exit(); otherwise killed by `signal`
  int code = 0;
  int signal = 0;
  double cpu_seconds = 0;  // user + system time of the whole run
};

class PtyTerminal {
 public:
  // Starts `program` at once; throws std::runtime_error when it cannot.
  explicit PtyTerminal(const std::filesystem::path& program, PtyOptions options = {});
  ~PtyTerminal();  // a program still running is killed
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // --- input -------------------------------------------------------------------
  void send(std::string_view bytes);
  // A key as the emulator sends it in the modes the program set (cursor-key mode ...):
  // a VTermKey or VTERM_KEY_FUNCTION(n), with VTERM_MOD_* bits.
  void press(int key, int mods = VTERM_MOD_NONE);
  void type(char32_t ch, int mods = VTERM_MOD_NONE);
  // UTF-8 text pasted as the emulator pastes it: between the bracketed-paste marks
  // when the program asked for them, else as plain typed bytes.
  void paste(std::string_view utf8);
  // The mouse in the emulator's encoding for the reporting mode the program asked for
  // (nothing is sent when it asked for none). Rows and columns from 0; button 1 left,
  // 3 right.
  void mouse_move(int row, int col);
  void mouse_button(int button, bool pressed);
  // New window size: the emulator resizes and the program gets SIGWINCH.
  void resize(int cols, int rows);
  void kill(int sig);
  // Closes the terminal's side of the pty, as when the window is closed; the screen
  // stays as it was and nothing more is read.
  void hang_up();

  // --- waiting (each pumps the program's output; false on time-out) -------------
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = 10s);
  bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
  // Until no output has come for `quiet`.
  bool wait_stable(std::chrono::milliseconds quiet = 150ms,
                   std::chrono::milliseconds timeout = 10s);
  // Until the program has ended and all its output is read.
  std::optional<ExitStatus> wait_exit(std::chrono::milliseconds timeout = 10s);
  // Reads what output is there now, waiting up to `wait` for the first of it.
  void pump(std::chrono::milliseconds wait = 0ms);

  // --- the screen -----------------------------------------------------------------
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  ScreenCell cell(int row, int col) const;
  std::string row_text(int row) const;  // trailing blanks removed
  std::string screen_text() const;      // all rows, '\n' between
  bool contains(std::string_view text) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_NONE ... _MOVE
  // Bracketed paste as the program last set it (DECSET / DECRST 2004, each sent alone).
  bool bracketed_paste() const;
  int bells() const { return bells_; }
  // The pty's line discipline is in the shell's cooked mode (ICANON and ECHO on),
  // as a program that gave the terminal back leaves it.
  bool cooked_mode() const;
  // Lines scrolled off the top of the normal screen, oldest first, trailing blanks
  // removed.
  const std::vector<std::string>& scrollback() const { return scrollback_; }

  // Called at each cursor move the program sends, with the screen as its bytes up to
  // then left it: a test sees every frame, however many arrive in one read. Empty:
  // no watcher.
  void watch_frames(std::function<void()> each) { frame_watch_ = std::move(each); }

  // --- the program ----------------------------------------------------------------
  const std::string& output() const { return output_; }  // every byte it wrote
  pid_t pid() const { return pid_; }
  bool running() const { return !status_.has_value(); }
  // CPU time used so far (user + system), while it runs.
  double cpu_seconds() const;
  // write() calls it has made so far (to any file), while it runs; -1 when the
  // system does not say.
  std::int64_t write_calls() const;

 private:
  static int on_settermprop(VTermProp prop, VTermValue* val, void* self);
  static int on_movecursor(VTermPos pos, VTermPos old, int visible, void* self);
  static int on_bell(void* self);
  static int on_pushline(int cols, const VTermScreenCell* cells, void* self);
  static void on_output(const char* bytes, std::size_t len, void* self);
  void write_master(std::string_view bytes);
  // Sends what the emulator answered or encoded; never called from inside libvterm.
  void send_replies();
  bool read_available();
  void reap(bool block);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  std::function<void()> frame_watch_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool eof_ = false;
  std::optional<ExitStatus> status_;
  int rows_;
  int cols_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int mouse_mode_ = 0;
  int bells_ = 0;
  std::vector<std::string> scrollback_;
  std::string output_;
  std::string replies_;
};

}  // namespace reelix::testing
