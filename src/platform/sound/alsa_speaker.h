// AlsaSpeaker: square-wave tones on the "default" ALSA PCM, opened once and kept. A
// tone returns once its samples are queued behind a short buffer, so tones played one
// after another sound back to back. Without a device, tones are waited out in silence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/speaker.h"

// ALSA's own name for the handle type.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
struct _snd_pcm;

namespace reelix {

class AlsaSpeaker : public Speaker {
 public:
  explicit AlsaSpeaker(Clock& clock);
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  // Frequencies above half the sample rate play at half the sample rate.
  void tone(int hz, int ms) override;
  bool audible() const override { return pcm_ != nullptr; }

  static constexpr unsigned kRate = 48000;

 private:
  void close();

  Clock& clock_;
  _snd_pcm* pcm_ = nullptr;
  std::vector<std::int16_t> samples_;
};

}  // namespace reelix
