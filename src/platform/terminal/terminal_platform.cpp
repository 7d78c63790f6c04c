#include "platform/terminal/terminal_platform.h"

#include <clocale>
#include <cstdlib>

#include "platform/printer/printer_factory.h"
#include "platform/sound/speaker_factory.h"
#include "platform/system_clock.h"
#include "platform/terminal/terminal.h"

namespace reelix {

namespace {

// The Display and the Console are two faces of one terminal.
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(std::shared_ptr<Terminal> t) : t_(std::move(t)) {}
  void start_full_screen() override { t_->start_full_screen(); }
  void end_full_screen(const VideoBuffer* keep) override { t_->end_full_screen(keep); }
  bool full_screen() const override { return t_->full_screen(); }
  void present(const VideoBuffer& video, bool force) override { t_->present(video, force); }
  void write_console(std::string_view text) override { t_->write_console(text); }
  void bell() override { t_->bell(); }
  bool colour() const override { return t_->colour(); }

 private:
  std::shared_ptr<Terminal> t_;
};

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(std::shared_ptr<Terminal> t) : t_(std::move(t)) {}
  bool has_mouse() const override { return t_->has_mouse(); }
  std::optional<InputEvent> next_event(int timeout_ms) override {
    return t_->next_event(timeout_ms);
  }

 private:
  std::shared_ptr<Terminal> t_;
};

}  // namespace

std::unique_ptr<Platform> make_terminal_platform() {
  // Only the character set: numbers and dates must not follow the user's locale. An
  // unknown locale keeps the C one, and the screen is then drawn in ASCII.
  (void)std::setlocale(LC_CTYPE, "");
  auto platform =
      std::make_unique<Platform>(Drives::from_environment(std::getenv("REELIX_DRIVES")));
  auto terminal = std::make_shared<Terminal>();
  platform->display = std::make_unique<TerminalDisplay>(terminal);
  platform->console = std::make_unique<TerminalConsole>(terminal);
  auto clock = std::make_unique<SystemClock>();
  platform->speaker = make_speaker(*clock);
  platform->printer = make_printer_port();
  platform->clock = std::move(clock);
  return platform;
}

}  // namespace reelix
