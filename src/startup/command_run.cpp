#include "startup/command_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "devices/drive_routines.h"
#include "exchange/message_text.h"
#include "platform/platform_error.h"
#include "platform/sound/silent_speaker.h"
#include "platform/system_clock.h"
#include "platform/terminal/normal_screen_text.h"
#include "platform/terminal/signal_watch.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "startup/start_messages.h"
#include "startup/usage.h"
#include "storage/fault.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

class OffScreenDisplay : public Display {
 public:
  explicit OffScreenDisplay(std::ostream& err) : err_(err) {}
  void start_full_screen() override {
    throw PlatformError("the full screen is not used by --export and --import");
  }
  void end_full_screen(const VideoBuffer* /*keep*/) override {}
  bool full_screen() const override { return false; }
  // These runs have no screen to show.
  void present(const VideoBuffer& /*video*/, bool /*force*/) override {}
  void write_console(std::string_view text) override { err_ << console_bytes(text, true); }
  void bell() override { err_ << '\a'; }
  bool colour() const override { return false; }

 private:
  std::ostream& err_;
};

int print(std::ostream& out, const std::string& text) {
  out << text;
  out.flush();
  return out ? 0 : 1;
}

}  // namespace

std::unique_ptr<Platform> make_command_platform(std::ostream& err) {
  auto platform =
      std::make_unique<Platform>(Drives::from_environment(std::getenv("REELIX_DRIVES")));
  auto clock = std::make_unique<SystemClock>();
  platform->speaker = std::make_unique<SilentSpeaker>(*clock);
  platform->clock = std::move(clock);
  platform->display = std::make_unique<OffScreenDisplay>(err);
  return platform;
}

int run_command(Platform& platform, const CommandRun& run, CommandStreams io, FaultPlan* faults) {
  if (run.word == CommandWord::help) return print(io.out, usage_text());
  if (run.word == CommandWord::version) return print(io.out, version_line());
  if (!run.problem.empty()) return cannot(io.err, run.problem);

  Runtime rt(platform, faults);
  rt.pub.DRIVE = DRIVE(rt) + ":";
  // The switches mean what they mean at start-up: /DRIVE= picks the catalogue, the
  // others change only the screen and sound, which these runs do not use.
  if (CommandLineCheck check = check_command_line(rt, run.switches); !check.ok) {
    show_syntax_screen(rt, check.message);
    return 1;
  }
  try {
    // A signal asks the run to stop, which it does between steps, undoing an import.
    const SignalWatch signals;
    const StopSignal stop = [&signals] { return signals.end_signal(); };
    return run.word == CommandWord::export_csv ? run_export(rt, run.file, io, stop)
                                               : run_import(rt, run.file, io, stop);
  } catch (const RuntimeFault& fault) {
    return cannot(io.err, fault_line(fault));
  } catch (const std::bad_alloc&) {
    return cannot(io.err, "not enough memory");
  } catch (const std::system_error& e) {
    // A thread or pipe the system would not give.
    return cannot(io.err, e.what());
  } catch (const std::exception& e) {
    say(io.err, std::string("internal fault: ") + e.what());
    return 70;
  } catch (...) {
    say(io.err, "internal fault");
    return 70;
  }
}

}  // namespace reelix
