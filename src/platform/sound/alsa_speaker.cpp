#include "platform/sound/alsa_speaker.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace reelix {

namespace {

// About 20 ms queued at most: long enough that back-to-back tones never starve the
// device, short enough that a sweep of 10 ms tones keeps its length.
constexpr unsigned kLatencyUs = 20'000;
constexpr std::int16_t kAmplitude = 6000;

// ALSA reports its troubles on stderr, which would write across the full-screen
// interface; failures are seen through the return codes instead.
// NOLINTNEXTLINE(cert-dcl50-cpp): the handler type ALSA asks for is a C variadic one
void quiet_alsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                const char* /*fmt*/, ...) {}

}  // namespace

AlsaSpeaker::AlsaSpeaker(Clock& clock) : clock_(clock) {
  snd_lib_error_set_handler(quiet_alsa);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking so that a device held by another program cannot hang
  // the start; writes block as usual.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
  bool ok = snd_pcm_nonblock(pcm, 0) == 0 &&
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                               1, kLatencyUs) == 0;
  if (ok) {
    // Start playing at the first frame: a tone shorter than the buffer would otherwise
    // wait for the next one.
    snd_pcm_sw_params_t* sw = nullptr;
    ok = snd_pcm_sw_params_malloc(&sw) == 0;
    if (ok) {
      ok = snd_pcm_sw_params_current(pcm, sw) == 0 &&
           snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) == 0 &&
           snd_pcm_sw_params(pcm, sw) == 0;
      snd_pcm_sw_params_free(sw);
    }
  }
  if (!ok) {
    snd_pcm_close(pcm);
    return;
  }
  pcm_ = pcm;
}

AlsaSpeaker::~AlsaSpeaker() {
  if (pcm_ != nullptr) snd_pcm_drain(pcm_);
  close();
}

void AlsaSpeaker::close() {
  if (pcm_ != nullptr) snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

void AlsaSpeaker::tone(int hz, int ms) {
  if (ms <= 0) return;
  if (pcm_ == nullptr) {
    clock_.sleep_ms(ms);
    return;
  }
  const double step = static_cast<double>(std::clamp<unsigned>(
                          static_cast<unsigned>(std::max(hz, 1)), 1U, kRate / 2)) /
                      kRate;
  const auto frames = static_cast<std::size_t>(static_cast<std::uint64_t>(kRate) *
                                               static_cast<std::uint64_t>(ms) / 1000);
  samples_.resize(frames);
  double phase = 0;
  for (std::int16_t& s : samples_) {
    s = phase < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    phase += step;
    if (phase >= 1) phase -= 1;
  }
  const std::int16_t* p = samples_.data();
  snd_pcm_uframes_t left = frames;
  while (left > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
    if (n < 0) {
      // An underrun between two tones is normal: the device ran dry while the program
      // worked. Anything that cannot be recovered ends the sound for this run.
      if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
        close();
        clock_.sleep_ms(static_cast<std::int64_t>(left * 1000 / kRate));
        return;
      }
      continue;
    }
    p += n;
    left -= static_cast<snd_pcm_uframes_t>(n);
  }
}

}  // namespace reelix
