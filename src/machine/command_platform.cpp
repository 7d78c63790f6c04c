/*
 * Assembles a platform for runs without a full screen: drives from the environment, the system
 * clock, a silent speaker and a display that sends console text and the bell to a stream.
 */
#include "machine/command_platform.h"

#include <cstdlib>
#include <utility>

#include "platform/platform_error.h"
#include "platform/sound/silent_speaker.h"
#include "platform/system_clock.h"
#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

class OffScreenDisplay : public Display {
 public:
  explicit OffScreenDisplay(std::ostream& err) : err_(err) {}
  // Throws rather than ignoring the call, so a command that strays into full-screen work stops at
  // once.
  void start_full_screen() override {
    throw PlatformError("the full screen is not used by the words that run without it");
  }
  void end_full_screen(const VideoBuffer* /*keep*/) override {}
  bool full_screen() const override { return false; }
  // These runs have no screen to show.
  void present(const VideoBuffer& /*video*/, bool /*force*/) override {}
  void write_console(std::string_view text) override { err_ << console_bytes(text, true); }
  void bell() override { err_ << '\a'; }
  bool colour() const override { return false; }

 private:
  // Held by reference, so the stream must outlive the platform.
  std::ostream& err_;
};

}  // namespace

std::unique_ptr<Platform> make_command_platform(std::ostream& err) {
  auto platform =
      std::make_unique<Platform>(Drives::from_environment(std::getenv("REELIX_DRIVES")));
  // Made before the speaker, which is given a reference to it. Moving the pointer afterwards
  // leaves the clock itself in place, so that reference stays valid.
  auto clock = std::make_unique<SystemClock>();
  platform->speaker = std::make_unique<SilentSpeaker>(*clock);
  platform->clock = std::move(clock);
  platform->display = std::make_unique<OffScreenDisplay>(err);
  return platform;
}

}  // namespace reelix
