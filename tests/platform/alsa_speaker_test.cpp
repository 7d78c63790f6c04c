/*
 * Checks that tones reach the sound device at the right length and pitch, and that a speaker
 * without a device still takes up each tone's time. The virtual clock tells the two apart. It
 * stays at 0 while a device paces the tones and moves on by the tone's milliseconds when the
 * speaker is silent.
 */
#include "platform/sound/alsa_speaker.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless/headless_platform.h"
#include "platform/sound/speaker_factory.h"
#include "support/sound_capture.h"

namespace reelix {
namespace {

TEST(AlsaSpeakerTest, FrequenciesPastHalfTheRateAreClamped) {
  testing::SoundCapture cap;
  {
    VirtualClock clock;
    AlsaSpeaker speaker(clock);
    ASSERT_TRUE(speaker.audible());
    speaker.tone(30000, 20);
    speaker.tone(1000, 20);
    EXPECT_EQ(clock.now_ms(), 0);  // the device paced the tones, not the clock
  }
  auto s = cap.samples();
  // A fiftieth of a second is 20 ms, so each slice holds exactly one tone: 960 samples if the rate
  // is 48000.
  const std::size_t slice = cap.rate() / 50;
  ASSERT_EQ(s.size(), 2 * slice);
  EXPECT_NEAR(testing::square_wave_hz({s.data(), slice}, cap.rate()), cap.rate() / 2.0, 1);
  EXPECT_NEAR(testing::square_wave_hz({s.data() + slice, slice}, cap.rate()), 1000, 10);
}

TEST(AlsaSpeakerTest, WithoutADeviceTonesAreWaitedOutInSilence) {
  testing::AlsaHome home("pcm.!default { type hw; card 97 }\n");
  {
    VirtualClock clock;
    AlsaSpeaker speaker(clock);
    EXPECT_FALSE(speaker.audible());
    speaker.tone(440, 120);
    EXPECT_EQ(clock.now_ms(), 120);
  }
}

TEST(AlsaSpeakerTest, SoundOffGivesASilentSpeaker) {
  ::setenv("REELIX_SOUND", "off", 1);
  VirtualClock clock;
  auto speaker = make_speaker(clock);
  ::unsetenv("REELIX_SOUND");
  EXPECT_FALSE(speaker->audible());
  speaker->tone(440, 50);
  EXPECT_EQ(clock.now_ms(), 50);
}

}  // namespace
}  // namespace reelix
