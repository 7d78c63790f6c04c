// The headless backend: a virtual clock, a console fed by a script of keys and mouse
// events at virtual times, a display that keeps console output, a speaker and a
// printer that record. HeadlessRig builds a Platform from them and keeps typed
// handles so tests can script input and read back what happened.
#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace reelix {

// Thrown when a procedure waits for input after the script is used up: a test
// failure, never a hang. Program code must not catch it.
struct ScriptExhausted : std::logic_error {
  using std::logic_error::logic_error;
};

class VirtualClock : public Clock {
 public:
  std::int64_t now_ms() override { return now_; }
  std::int64_t time_of_day_cs() override;
  Date today() override { return date_; }
  void sleep_ms(std::int64_t ms) override { advance(ms); }

  void advance(std::int64_t ms) { now_ += ms > 0 ? ms : 0; }
  // The time of day at virtual time 0, in hundredths since midnight; the date rolls
  // over when virtual time passes midnight.
  void set_time_of_day_cs(std::int64_t cs) { start_cs_ = cs; }
  void set_today(Date d) { date_ = d; }

 private:
  std::int64_t now_ = 0;
  std::int64_t start_cs_ = 12LL * 3600 * 100;  // noon
  Date date_{2026, 12, 20};
};

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(VirtualClock& clock) : clock_(clock) {}

  bool has_mouse() const override { return mouse_; }
  std::optional<InputEvent> next_event(int timeout_ms) override;

  // Script builders. Events are stamped with the script's own time, which starts at
  // 0 and moves only by at()/after(); an event becomes readable once virtual time
  // has reached its stamp.
  ScriptedConsole& set_mouse(bool present) {
    mouse_ = present;
    return *this;
  }
  ScriptedConsole& at(std::int64_t ms) {
    stamp_ = ms;
    return *this;
  }
  ScriptedConsole& after(std::int64_t ms) {
    stamp_ += ms;
    return *this;
  }
  ScriptedConsole& key(int code);
  ScriptedConsole& keys(std::initializer_list<int> codes);
  ScriptedConsole& text(std::string_view typed);  // each byte one key
  // UTF-8 text, each character the key a terminal's user typing it sends (typed_key.h).
  ScriptedConsole& typed(std::string_view utf8);
  // Pasted text as the terminal backend hands it on: each byte one pasted character
  // (it holds no controls: the backend made line breaks and tabs blanks).
  ScriptedConsole& paste(std::string_view pasted);
  ScriptedConsole& mouse(int row, int col, bool left = false, bool right = false);
  // From here on every read reports a request to end, as after the signal `sig`.
  ScriptedConsole& terminate(int sig = SIGTERM);
  // Runs `check` when the program next waits for input at or after this point of the
  // script (a poll that does not wait passes it by), so a test can look at the screen
  // as the user would see it there.
  ScriptedConsole& then(std::function<void()> check);

  bool exhausted() const { return script_.empty(); }
  std::size_t pending() const { return script_.size(); }

 private:
  struct Stamped {
    std::int64_t at;
    InputEvent event;
    std::function<void()> check;  // set: a check, not an input event
  };
  VirtualClock& clock_;
  std::deque<Stamped> script_;
  std::int64_t stamp_ = 0;
  bool mouse_ = false;
  std::int64_t idle_since_exhausted_ms_ = 0;
  std::uint64_t empty_polls_ = 0;
};

class HeadlessDisplay : public Display {
 public:
  void start_full_screen() override { full_ = true; }
  void end_full_screen(const VideoBuffer* keep) override;
  bool full_screen() const override { return full_; }
  void present(const VideoBuffer& video, bool force) override;
  void write_console(std::string_view text) override { console_ += text; }
  void bell() override { ++bells_; }
  bool colour() const override { return colour_; }

  void set_colour(bool c) { colour_ = c; }
  const std::string& console_output() const { return console_; }
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  int forced_presents() const { return forced_presents_; }
  // Called with the screen at every present, so a test can see what reached the
  // terminal and when (forced: sent at once; else only when a frame is due).
  void on_present(std::function<void(const VideoBuffer&, bool forced)> watch) {
    watch_ = std::move(watch);
  }
  // The screen left on the normal screen by an error exit, when there was one.
  const std::optional<CellImage>& kept_screen() const { return kept_; }

 private:
  bool full_ = false;
  bool colour_ = true;
  std::string console_;
  int bells_ = 0;
  int presents_ = 0;
  int forced_presents_ = 0;
  std::function<void(const VideoBuffer&, bool)> watch_;
  std::optional<CellImage> kept_;
};

struct Tone {
  int hz;
  int ms;
  std::int64_t at_ms;
  bool operator==(const Tone&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
  void tone(int hz, int ms) override;
  bool audible() const override { return audible_; }

  void set_audible(bool a) { audible_ = a; }
  const std::vector<Tone>& tones() const { return tones_; }
  void clear() { tones_.clear(); }

 private:
  VirtualClock& clock_;
  std::vector<Tone> tones_;
  bool audible_ = true;
};

class RecordingPrinter : public PrinterPort {
 public:
  std::uint8_t status() override;
  void name_job(std::string_view name) override { names_.emplace_back(name); }
  void write(std::string_view bytes) override { current_ += bytes; }
  void end_job() override;
  void cancel_job() noexcept override;

  // Status bytes answered one per status() call, the last one repeated.
  void script_status(std::initializer_list<std::uint8_t> answers);
  const std::string& current_job() const { return current_; }
  const std::vector<std::string>& jobs() const { return jobs_; }
  const std::vector<std::string>& cancelled() const { return cancelled_; }
  const std::vector<std::string>& job_names() const { return names_; }  // as given, in order

 private:
  std::deque<std::uint8_t> status_{kPrinterReady};
  std::vector<std::string> cancelled_;
  std::string current_;
  std::vector<std::string> jobs_;
  std::vector<std::string> names_;
};

class HeadlessRig {
 public:
  // C: is `c_root`, the current drive.
  explicit HeadlessRig(const std::filesystem::path& c_root);

  Platform& platform() { return *platform_; }
  VideoBuffer& video() { return platform_->video; }
  const VideoBuffer& video() const { return platform_->video; }
  VirtualClock& clock() { return *clock_; }
  ScriptedConsole& console() { return *console_; }
  HeadlessDisplay& display() { return *display_; }
  RecordingSpeaker& speaker() { return *speaker_; }
  RecordingPrinter& printer() { return *printer_; }

 private:
  std::unique_ptr<Platform> platform_;
  VirtualClock* clock_;
  ScriptedConsole* console_;
  HeadlessDisplay* display_;
  RecordingSpeaker* speaker_;
  RecordingPrinter* printer_;
};

}  // namespace reelix
