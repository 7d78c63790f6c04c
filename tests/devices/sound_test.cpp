/*
 * Checks which tones SOUND, WHOOSH and BEEP play, how long they last and what happens when they
 * may not or cannot be heard. Each case builds a fresh SoundRig, calls the device functions on its
 * runtime, then reads back the tones its speaker recorded. Time is virtual: a tone moves the clock
 * on by its length, so starts and lengths can be compared exactly or against clock ticks.
 */
#include "devices/sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

// A time of day in the middle of a clock tick: tick 786,240 starts at 4,320,000 cs.
constexpr std::int64_t kStartCs = 4'320'003;

// Setting the time of day does not move now_ms, which still counts from 0. Tone start times are
// therefore offsets from kStartCs.
struct SoundRig {
  HeadlessRuntime h;
  SoundRig() { h.clock().set_time_of_day_cs(kStartCs); }
  const std::vector<Tone>& tones() { return h.rig.speaker().tones(); }
  // Turns a millisecond offset into a time of day in hundredths, then into a tick count. Offset 0
  // is 4,320,003 cs, in tick 786,240; the division drops anything below 10 ms.
  static std::int64_t tick_at(std::int64_t ms) { return clock_ticks(kStartCs + ms / 10); }
};

std::vector<std::pair<int, int>> played(const std::vector<Tone>& tones) {
  std::vector<std::pair<int, int>> out(tones.size());
  std::transform(tones.begin(), tones.end(), out.begin(), [](const Tone& t) {
    return std::pair{t.hz, t.ms};
  });
  return out;
}

// Each tone starts where the one before it ended.
void expect_back_to_back(const std::vector<Tone>& tones) {
  for (std::size_t i = 1; i < tones.size(); ++i)
    EXPECT_EQ(tones[i].at_ms, tones[i - 1].at_ms + tones[i - 1].ms) << i;
}

TEST(SoundTest, FrequencyOrDurationOutOfRangePlaysNothingAndTakesNoTime) {
  // Values on both sides of the accepted ranges, 37 to 32767 Hz and 1 to 32767 time units; the
  // next test plays the limits themselves.
  const std::pair<int, int> refused[] = {{36, 5},  {32768, 5}, {40000, 5},  {-440, 5},
                                         {440, 0}, {440, -3},  {440, 32768}};
  for (auto [hz, duration] : refused) {
    for (bool ticks : {true, false}) {
      SoundRig s;
      SOUND(s.h.rt, hz, duration, ticks);
      EXPECT_TRUE(s.tones().empty()) << hz << " " << duration;
      EXPECT_EQ(s.h.clock().now_ms(), 0);
    }
  }
}

TEST(SoundTest, HundredthsOfASecond) {
  SoundRig s;
  SOUND(s.h.rt, 440, 2, false);
  SOUND(s.h.rt, 37, 1, false);
  // The longest duration gives 327,670 ms, more than 16 bits hold.
  SOUND(s.h.rt, 32767, 32767, false);
  EXPECT_EQ(played(s.tones()),
            (std::vector<std::pair<int, int>>{{440, 20}, {37, 10}, {32767, 327670}}));
  EXPECT_EQ(s.tones()[0].at_ms, 0);
}

TEST(SoundTest, ClockTicksStartOnATickBoundary) {
  SoundRig s;
  SOUND(s.h.rt, 440, 2);  // clock ticks unless told otherwise
  ASSERT_EQ(s.tones().size(), 1U);
  const Tone& t = s.tones()[0];
  EXPECT_EQ(t.hz, 440);
  // It waited for the tick to change, began with the new tick and ended as the count
  // moved on by two (about 0.11 s).
  EXPECT_EQ(SoundRig::tick_at(t.at_ms), SoundRig::tick_at(0) + 1);
  // Ten milliseconds is the smallest step tick_at can see, so this pins the start to the first
  // hundredth of the new tick.
  EXPECT_EQ(SoundRig::tick_at(t.at_ms - 10), SoundRig::tick_at(0));
  EXPECT_EQ(SoundRig::tick_at(t.at_ms + t.ms), SoundRig::tick_at(t.at_ms) + 2);
  EXPECT_EQ(SoundRig::tick_at(t.at_ms + t.ms - 10), SoundRig::tick_at(t.at_ms) + 1);
  EXPECT_NEAR(t.ms, 110, 10);
}

TEST(SoundTest, WhooshRisesForUAndFallsForAnythingElse) {
  const std::vector<std::pair<int, int>> rising = {{500, 10},  {1000, 10}, {3500, 10}, {5000, 10},
                                                   {6500, 10}, {8000, 10}, {9500, 10}, {11000, 10}};
  // Not the rising sweep reversed: the first tone lasts 20 ms, so this sweep takes 90 ms instead
  // of 80.
  const std::vector<std::pair<int, int>> falling = {{11000, 20}, {9500, 10}, {8000, 10}, {6500, 10},
                                                    {5000, 10},  {3500, 10}, {1000, 10}, {500, 10}};
  // The first character alone decides, in either case, and a leading space is not skipped.
  const std::pair<const char*, bool> cases[] = {{"u", true},  {"U", true},  {"up", true},
                                                {"d", false}, {"x", false}, {"", false},
                                                {" u", false}};
  for (auto [updown, rises] : cases) {
    SoundRig s;
    EXPECT_TRUE(WHOOSH(s.h.rt, updown));
    EXPECT_EQ(played(s.tones()), rises ? rising : falling) << '"' << updown << '"';
    expect_back_to_back(s.tones());
  }
}

TEST(SoundTest, BeepsSoundWithEffectsOffButWhooshDoesNot) {
  SoundRig s;
  s.h.rt.pub.WHOOSH = false;  // the /S switch
  // The result is true even when nothing is played.
  EXPECT_TRUE(WHOOSH(s.h.rt, "u"));
  EXPECT_TRUE(s.tones().empty());
  EXPECT_EQ(BEEP(s.h.rt, 2), 2);
  EXPECT_EQ(played(s.tones()), (std::vector<std::pair<int, int>>{{1000, 50}, {750, 20}}));
  expect_back_to_back(s.tones());
  // Empties the record so that the long beep is the only tone in it.
  s.h.rig.speaker().clear();
  EXPECT_EQ(BEEP(s.h.rt, 1), 1);
  ASSERT_EQ(s.tones().size(), 1U);
  EXPECT_EQ(s.tones()[0].hz, 450);
  EXPECT_NEAR(s.tones()[0].ms, 275, 10);  // five clock ticks
  EXPECT_EQ(s.h.rig.display().bells(), 0);
}

TEST(SoundTest, BeepReturnsItsArgumentAndAnythingButTwoIsTheLongBeep) {
  SoundRig s;
  EXPECT_EQ(BEEP(s.h.rt, 2), 2);
  EXPECT_EQ(BEEP(s.h.rt, 7), 7);
  EXPECT_EQ(BEEP(s.h.rt, 0), 0);
  std::vector<int> hz(s.tones().size());
  std::transform(s.tones().begin(), s.tones().end(), hz.begin(),
                 [](const Tone& t) { return t.hz; });
  // The argument 2 gives the first two tones; 7 and 0 give one 450 Hz tone each.
  EXPECT_EQ(hz, (std::vector<int>{1000, 750, 450, 450}));
}

TEST(SoundTest, WithoutAnAudibleSpeakerBeepRingsTheBellAndTakesItsTime) {
  SoundRig s;
  s.h.rig.speaker().set_audible(false);
  BEEP(s.h.rt, 2);
  EXPECT_EQ(s.h.rig.display().bells(), 1);
  // The 50 ms and 20 ms of the short beep pass although no tone is heard.
  EXPECT_EQ(s.h.clock().now_ms(), 70);
  WHOOSH(s.h.rt, "u");
  // Still the one ring from BEEP: a sweep has no bell to stand in for it.
  EXPECT_EQ(s.h.rig.display().bells(), 1);
}

TEST(SoundTest, KeysTypedDuringAToneStayWaiting) {
  SoundRig s;
  // Both keys arrive before the 100 ms tone ends, and must neither cut it short nor be lost or
  // reordered.
  s.h.console().at(5).key('A').at(40).key('B');
  SOUND(s.h.rt, 440, 10, false);
  EXPECT_EQ(s.h.clock().now_ms(), 100);
  EXPECT_EQ(s.h.rt.keyboard.inkey(), 'A');
  EXPECT_EQ(s.h.rt.keyboard.inkey(), 'B');
}

}  // namespace
}  // namespace reelix
