/*
 * Runs the platform interfaces from memory, with one virtual clock that moves when the program
 * waits, sleeps or sounds a tone. The console delivers script steps in queue order once the clock
 * reaches their stamps, and jumps the clock forward when the program waits. The display, speaker
 * and printer record what they are given. HeadlessRig wires these together and hands ownership to
 * the Platform.
 */
#include "platform/headless/headless_platform.h"

#include "platform/typed_key.h"

namespace reelix {

namespace {
constexpr std::int64_t kDayCs = 24LL * 3600 * 100;
// Virtual time a procedure may spend waiting for input after the script ran out
// before the wait counts as a hang.
constexpr std::int64_t kIdleLimitMs = 10LL * 60 * 1000;
// Polls without waiting, in a row, with the script used up and no time passing.
constexpr std::uint64_t kSpinLimit = 20'000'000;
}  // namespace

std::int64_t VirtualClock::time_of_day_cs() {
  // Ten milliseconds make one hundredth. From noon (4,320,000), 13 virtual hours add 4,680,000;
  // the sum 9,000,000 wraps at 8,640,000 to 360,000, which is 01:00.
  return (start_cs_ + now_ / 10) % kDayCs;
}

std::optional<InputEvent> ScriptedConsole::next_event(int timeout_ms) {
  // A check waits until the program waits for input: a poll that does not wait
  // is still busy with what came before.
  if (!script_.empty() && script_.front().check && script_.front().at <= clock_.now_ms()) {
    if (timeout_ms == 0) {
      // A poll that does not wait moves no virtual time, so counting calls is the only way to
      // notice an endless loop here.
      if (++empty_polls_ > kSpinLimit)
        throw ScriptExhausted("the procedure keeps polling and never waits for input");
      return std::nullopt;
    }
    // Runs all due checks in a row, so they see the screen before the event queued behind them is
    // delivered.
    while (!script_.empty() && script_.front().check && script_.front().at <= clock_.now_ms()) {
      auto check = std::move(script_.front().check);
      // Popped before it runs, so a check that throws is not run again and one that adds script
      // steps does not disturb its own entry.
      script_.pop_front();
      check();
    }
  }
  if (!script_.empty() && script_.front().at <= clock_.now_ms()) {
    InputEvent e = script_.front().event;
    // A request to end stays, as the real console keeps reporting it.
    if (e.kind == InputEvent::Kind::terminate) return e;
    script_.pop_front();
    // A delivered event counts as progress, so both hang counters start again.
    empty_polls_ = 0;
    idle_since_exhausted_ms_ = 0;
    return e;
  }
  if (timeout_ms == 0) {
    if (script_.empty() && ++empty_polls_ > kSpinLimit)
      throw ScriptExhausted("the procedure keeps polling for input after the script ran out");
    return std::nullopt;
  }
  if (script_.empty()) {
    if (timeout_ms < 0)
      throw ScriptExhausted("the procedure waits for input after the script ran out");
    idle_since_exhausted_ms_ += timeout_ms;
    // The limit is 600,000 ms in total: with waits of 1,000 ms, 600 pass and the next one throws.
    if (idle_since_exhausted_ms_ > kIdleLimitMs)
      throw ScriptExhausted("the procedure waited ten virtual minutes after the script ran out");
    clock_.advance(timeout_ms);
    return std::nullopt;
  }
  std::int64_t due = script_.front().at;
  // At time 500 with the next step due at 1000, a wait of 100 ends at 600 with nothing; a wait of
  // 500 reaches the step and goes on below.
  if (timeout_ms > 0 && clock_.now_ms() + timeout_ms < due) {
    clock_.advance(timeout_ms);
    return std::nullopt;
  }
  clock_.advance(due - clock_.now_ms());
  // The clock now stands at the step's stamp. The zero timeout keeps this call from recursing
  // again.
  return next_event(0);
}

ScriptedConsole& ScriptedConsole::key(int code) {
  InputEvent e;
  e.kind = InputEvent::Kind::key;
  e.key = code;
  // Steps added without at() or after() between them share a stamp and come out in the order they
  // were added.
  script_.push_back({stamp_, e, {}});
  return *this;
}

ScriptedConsole& ScriptedConsole::terminate(int sig) {
  InputEvent e;
  e.kind = InputEvent::Kind::terminate;
  e.key = sig;
  script_.push_back({stamp_, e, {}});
  return *this;
}

ScriptedConsole& ScriptedConsole::then(std::function<void()> check) {
  script_.push_back({stamp_, InputEvent{}, std::move(check)});
  return *this;
}

ScriptedConsole& ScriptedConsole::keys(std::initializer_list<int> codes) {
  for (int c : codes) key(c);
  return *this;
}

ScriptedConsole& ScriptedConsole::text(std::string_view typed) {
  // The cast keeps bytes above 127 positive; where char is signed, byte 255 would otherwise become
  // -1, the code for F2.
  for (char c : typed) key(static_cast<unsigned char>(c));
  return *this;
}

ScriptedConsole& ScriptedConsole::typed(std::string_view utf8) {
  for (int code : typed_keys(utf8)) key(code);
  return *this;
}

ScriptedConsole& ScriptedConsole::paste(std::string_view pasted) {
  for (char c : pasted) {
    InputEvent e;
    e.kind = InputEvent::Kind::paste;
    e.key = static_cast<unsigned char>(c);
    script_.push_back({stamp_, e, {}});
  }
  return *this;
}

ScriptedConsole& ScriptedConsole::mouse(int row, int col, bool left, bool right) {
  InputEvent e;
  e.kind = InputEvent::Kind::mouse;
  e.mouse = MouseState{row, col, left, right};
  script_.push_back({stamp_, e, {}});
  return *this;
}

void HeadlessDisplay::present(const VideoBuffer& video, bool force) {
  ++presents_;
  if (force) ++forced_presents_;
  if (watch_) watch_(video, force);
}

void HeadlessDisplay::end_full_screen(const VideoBuffer* keep) {
  full_ = false;
  // Stores the cells themselves, so the kept screen does not change when the buffer is drawn on
  // later.
  if (keep != nullptr) kept_ = keep->cells();
}

void RecordingSpeaker::tone(int hz, int ms) {
  // Stamped before the clock moves, so at_ms is the tone's start: two 100 ms tones from time 0 are
  // recorded at 0 and 100.
  tones_.push_back({hz, ms, clock_.now_ms()});
  clock_.advance(ms);
}

std::uint8_t RecordingPrinter::status() {
  std::uint8_t s = status_.front();
  // The last answer stays in the queue, so front() has a value on every call.
  if (status_.size() > 1) status_.pop_front();
  return s;
}

void RecordingPrinter::end_job() {
  jobs_.push_back(current_);
  current_.clear();
}

void RecordingPrinter::cancel_job() noexcept {
  cancelled_.push_back(current_);
  current_.clear();
}

void RecordingPrinter::script_status(std::initializer_list<std::uint8_t> answers) {
  status_.assign(answers.begin(), answers.end());
  // An empty list falls back to the ready status, because status() needs at least one entry.
  if (status_.empty()) status_.push_back(kPrinterReady);
}

HeadlessRig::HeadlessRig(const std::filesystem::path& c_root)
    : platform_(std::make_unique<Platform>(Drives(c_root))) {
  // Built first, since the console and speaker keep references to it. The raw pointers stay valid
  // after the moves below, which change the owner but not the object's address.
  auto virtual_clock = std::make_unique<VirtualClock>();
  clock_ = virtual_clock.get();
  auto scripted_console = std::make_unique<ScriptedConsole>(*clock_);
  console_ = scripted_console.get();
  auto headless_display = std::make_unique<HeadlessDisplay>();
  display_ = headless_display.get();
  auto recording_speaker = std::make_unique<RecordingSpeaker>(*clock_);
  speaker_ = recording_speaker.get();
  auto recording_printer = std::make_unique<RecordingPrinter>();
  printer_ = recording_printer.get();
  platform_->clock = std::move(virtual_clock);
  platform_->console = std::move(scripted_console);
  platform_->display = std::move(headless_display);
  platform_->speaker = std::move(recording_speaker);
  platform_->printer = std::move(recording_printer);
}

}  // namespace reelix
