// The sweeps and the long beep through the real ALSA speaker, captured to a file.
#include <gtest/gtest.h>

#include "devices/sound.h"
#include "platform/sound/alsa_speaker.h"
#include "support/headless_runtime.h"
#include "support/sound_capture.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;
using testing::SoundCapture;

struct Captured {
  std::vector<std::int16_t> samples;
  unsigned rate;
};

template <typename Play>
Captured capture(Play play) {
  // The capture is declared outside the inner block, so it outlives the runtime and the speaker,
  // and its samples are read once both are gone.
  SoundCapture cap;
  {
    HeadlessRuntime h;
    // The headless runtime's own speaker is replaced by the ALSA one, which shares the platform's
    // clock.
    h.rt.platform.speaker = std::make_unique<AlsaSpeaker>(h.rt.platform.clock.operator*());
    EXPECT_TRUE(h.rt.platform.speaker->audible());
    play(h.rt);
  }  // closing the speaker finishes the file
  return {cap.samples(), cap.rate()};
}

TEST(SoundCaptureTest, RisingSweepIsEightTenMillisecondTones) {
  Captured c = capture([](Runtime& rt) { WHOOSH(rt, "u"); });
  ASSERT_GE(c.rate, 48000U);
  // Samples in one 10 ms tone: at 48,000 samples a second, 480.
  const std::size_t slice = c.rate / 100;
  EXPECT_NEAR(static_cast<double>(c.samples.size()) / c.rate, 0.080, 0.002);
  const double expected[] = {500, 1000, 3500, 5000, 6500, 8000, 9500, 11000};
  for (std::size_t i = 0; i < 8; ++i) {
    // Stops the test before the span below could reach past the end of a short capture.
    ASSERT_LE((i + 1) * slice, c.samples.size());
    std::span<const std::int16_t> part(c.samples.data() + i * slice, slice);
    EXPECT_NEAR(testing::square_wave_hz(part, c.rate), expected[i], expected[i] * 0.02) << i;
  }
}

TEST(SoundCaptureTest, LongBeepIsFiveTicksOfFourHundredAndFiftyHertz) {
  Captured c = capture([](Runtime& rt) { BEEP(rt, 1); });
  // A clock tick lasts about 54.9 ms, so five take about 0.275 s.
  EXPECT_NEAR(static_cast<double>(c.samples.size()) / c.rate, 0.275, 0.012);
  EXPECT_NEAR(testing::square_wave_hz(c.samples, c.rate), 450, 5);
}

}  // namespace
}  // namespace reelix
