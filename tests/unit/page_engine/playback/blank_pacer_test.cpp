// Frames on the compositor's beat: its timing from the system's counts, frames on its blanks at
// exact fractional rates with no drift over a transition, a missed blank, and the display's grid
// unchanged where the compositor gives no timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "page_engine/playback/blank_pacer.h"
#include "page_engine/playback/compositor_clock.h"
#include "page_engine/playback/frame_pacer.h"
#include "page_engine/playback/frame_schedule.h"

namespace page_engine {
namespace {

constexpr double kMs = 0.001;

// A compositor whose blanks fall at `phase` + k * `period` (exactly), telling as DWM does the
// last blank before the moment it is asked.
struct FakeCompositor {
  double period;
  double phase;
  CompositorTiming At(double now) const {
    return CompositorTiming{period, phase + std::floor((now - phase) / period) * period};
  }
  // Which blank `moment` is (k), or nullopt when it is none.
  std::optional<long long> BlankIndex(double moment) const {
    const double k = std::round((moment - phase) / period);
    if (std::abs(phase + k * period - moment) > 1e-9) return std::nullopt;
    return (long long)k;
  }
};

TEST(CompositorTiming, FromTheCompositorsCounts) {
  struct CountsCase {
    const char* name;
    uint64_t periodTicks, blankTicks;
    uint32_t numerator, denominator;
    uint64_t frequency;
    std::optional<double> period;  // nullopt: no timing
    double blank;
  };
  const CountsCase cases[] = {
      {"59.94 Hz counted at 10 MHz", 166833, 123456789, 60000, 1001, 10'000'000, 0.0166833, 12.3456789},
      {"the rate's period where the count is missing", 0, 5'000'000, 60000, 1001, 10'000'000, 1001.0 / 60000, 0.5},
      {"143.98 Hz from the rate alone", 0, 3, 14398, 100, 3, 100.0 / 14398, 1.0},
      {"no period at all", 0, 5'000'000, 0, 0, 10'000'000, std::nullopt, 0},
      {"a rate with no denominator", 0, 5'000'000, 60, 0, 10'000'000, std::nullopt, 0},
      {"no blank", 166833, 0, 60, 1, 10'000'000, std::nullopt, 0},
      {"no counter frequency", 166833, 5, 60, 1, 0, std::nullopt, 0},
      {"a period shorter than 1 ms", 9'000, 5, 0, 0, 10'000'000, std::nullopt, 0},
      {"a period longer than 100 ms", 1'100'000, 5, 0, 0, 10'000'000, std::nullopt, 0},
  };
  for (const CountsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CompositorTiming> timing =
        TimingFromCounts(c.periodTicks, c.blankTicks, c.numerator, c.denominator, c.frequency);
    ASSERT_EQ(timing.has_value(), c.period.has_value());
    if (!timing) continue;
    EXPECT_NEAR(timing->period, *c.period, 1e-12);
    EXPECT_NEAR(timing->blank, c.blank, 1e-9);
  }
}

// The frame loop of a view, as the page view runs it: armed to wake a frame's lead before the next
// frame is to be in the window, woken `jitter` after that, asking the compositor each time.
struct LoopFrame {
  double woken;
  double moment;  // the blank the frame was taken for
};

std::vector<LoopFrame> RunLoop(const FakeCompositor& compositor, double start, double seconds, double lead,
                               const std::vector<double>& jitter) {
  BlankPacer pacer;
  pacer.Start(compositor.At(start), start);
  std::vector<LoopFrame> frames;
  double now = start;
  for (size_t i = 0; now < start + seconds; ++i) {
    pacer.Follow(compositor.At(now));
    now += std::max(0.001, pacer.UntilNext(now + lead)) + jitter[i % jitter.size()];
    pacer.Follow(compositor.At(now));
    if (pacer.TakeFrame(now + lead)) frames.push_back({now, pacer.TakenMoment()});
  }
  return frames;
}

// At the exact fractional rates whole-hertz tables round away, every frame of a whole transition
// lands on the compositor's blank, the next blank each time: the phase never drifts.
TEST(BlankPacer, FramesKeepThePhaseOfTheBlanksOverAWholeTransition) {
  struct RateCase {
    const char* name;
    double period;
  };
  const RateCase rates[] = {{"59.94 Hz", 1001.0 / 60000}, {"143.98 Hz", 100.0 / 14398}, {"60 Hz", 1.0 / 60}};
  // Timers wake a little late, sometimes a little early.
  const std::vector<double> jitter = {0.3 * kMs, -0.8 * kMs, 1.1 * kMs, 0.0, 0.6 * kMs, -0.2 * kMs};
  for (const RateCase& rate : rates) {
    for (const double lead : {0.0, 0.4 * rate.period}) {
      SCOPED_TRACE(std::string(rate.name) + (lead > 0 ? ", frames begun ahead" : ""));
      const FakeCompositor compositor{rate.period, 1000.0037};
      const double start = 1002.0;
      const std::vector<LoopFrame> frames = RunLoop(compositor, start, 3.0, lead, jitter);
      ASSERT_FALSE(frames.empty());
      const std::optional<long long> first = compositor.BlankIndex(frames.front().moment);
      ASSERT_TRUE(first) << "the first frame is off the blanks";
      for (size_t i = 0; i < frames.size(); ++i) {
        const std::optional<long long> blank = compositor.BlankIndex(frames[i].moment);
        ASSERT_TRUE(blank) << "frame " << i << " at " << frames[i].moment << " is off the blanks";
        EXPECT_EQ(*blank, *first + (long long)i) << "frame " << i << ": not the next blank";
        // Woken ahead of its blank, by its lead and a little more.
        EXPECT_LT(frames[i].woken + lead, frames[i].moment) << "frame " << i << " woke after its blank";
      }
      // One frame for every blank of the three seconds, as the display shows them.
      EXPECT_NEAR(double(frames.size()), 3.0 / rate.period, 2.0);
    }
  }
}

// Ticks for frames at 50 Hz (blanks every 20 ms from 0), in ms; what each tick does.
TEST(BlankPacer, ALateFrameGoesToTheNextBlankAndNoBlankGetsTwo) {
  struct TickCase {
    const char* name;
    double shownMs;                    // the transition's first frame
    std::vector<double> readyMs;       // when each ticked frame would be in the window
    std::vector<double> blanksMs;      // the blank taken by each, or -1 for none due
  };
  const TickCase cases[] = {
      {"on the beat, 2 ms before each blank", 1, {38, 58, 78}, {40, 60, 80}},
      {"the first frame shown on a blank: the next frame is for the one after", 20, {38}, {40}},
      {"a little early still takes its blank, once", 1, {36.5, 37, 57}, {40, -1, 60}},
      {"early by more than the timer's granularity", 1, {35, 38}, {-1, 40}},
      {"late, yet before its blank: still that blank", 1, {39.5, 58}, {40, 60}},
      {"a blank missed: the late frame goes to the next, then on the beat", 1, {41, 43, 58, 78}, {60, -1, -1, 80}},
      {"missed by a whole period: the first blank it makes", 1, {61, 78}, {80, -1}},
      {"a long stall gives one frame, not a burst", 1, {1001, 1002, 1018, 1038}, {1020, -1, -1, 1040}},
  };
  const CompositorTiming timing{0.020, 0.0};
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    BlankPacer pacer;
    pacer.Start(timing, c.shownMs * kMs);
    std::vector<double> blanks;
    for (double ms : c.readyMs) {
      const bool taken = pacer.TakeFrame(ms * kMs);
      blanks.push_back(taken ? std::round(pacer.TakenMoment() / kMs * 1000) / 1000 : -1);
    }
    EXPECT_EQ(blanks, c.blanksMs);
  }
}

// The next frame is meant to be in the window 2 ms (at most a quarter period) before its blank.
TEST(BlankPacer, TheNextFrameIsDueALittleBeforeItsBlank) {
  BlankPacer pacer;
  pacer.Start(CompositorTiming{0.020, 0.005}, 0.006);  // shown at 6 ms: on the blank at 25 ms
  EXPECT_NEAR(pacer.UntilNext(0.006), 0.043 - 0.006, 1e-9);
  ASSERT_TRUE(pacer.TakeFrame(0.043));
  EXPECT_NEAR(pacer.TakenMoment(), 0.045, 1e-9);
  EXPECT_NEAR(pacer.UntilNext(0.050), 0.063 - 0.050, 1e-9);
  EXPECT_EQ(pacer.UntilNext(0.070), 0.0);
  // At 144 Hz a quarter of the period.
  EXPECT_NEAR(BlankPacer::ReadyBefore(1.0 / 144), 0.25 / 144, 1e-12);
  // The compositor's timing read afresh in another phase: the frames follow its blanks.
  pacer.Follow(CompositorTiming{0.020, 0.071});
  EXPECT_NEAR(pacer.UntilNext(0.050), 0.069 - 0.050, 1e-9);
}

// Where the compositor gives no timing the frames are exactly those of the display's grid: the
// same ticks draw, at the same moments, with the same waits between.
TEST(FrameSchedule, WithoutTheCompositorsTimingItIsTheDisplaysGrid) {
  for (int hz : {0, 59, 60, 144}) {
    SCOPED_TRACE(std::to_string(hz) + " Hz");
    FrameSchedule schedule;
    FramePacer pacer;
    schedule.Join(10.0, hz, 0, 10.004, std::nullopt);
    pacer.Join(10.0, hz, 10.004);
    EXPECT_FALSE(schedule.OnBlanks());
    uint32_t seed = 7;
    double now = 10.004;
    for (int tick = 0; tick < 500; ++tick) {
      seed = seed * 1664525u + 1013904223u;
      now += (seed >> 8) % 20000 * 1e-6;  // 0 to 20 ms
      schedule.Follow(std::nullopt);
      EXPECT_EQ(schedule.UntilNext(now), pacer.UntilNext(now));
      const bool drawn = pacer.TakeFrame(now);
      ASSERT_EQ(schedule.TakeFrame(now), drawn) << "tick at " << now;
      EXPECT_EQ(schedule.TakenMoment(), pacer.TakenMoment());
      EXPECT_EQ(schedule.Period(), pacer.Period());
    }
  }
}

// Whether a transition's frames follow the blanks is settled as they start: a compositor that fails
// to answer during a transition leaves it on the blanks known; one gone by the next transition
// puts that one on the display's grid.
TEST(FrameSchedule, TheCompositorsTimingDecidesAsATransitionStarts) {
  const CompositorTiming timing{1001.0 / 60000, 0.0031};
  FrameSchedule schedule;
  schedule.Join(5.0, 60, 0, 5.0, timing);
  ASSERT_TRUE(schedule.OnBlanks());
  EXPECT_DOUBLE_EQ(schedule.Period(), 1001.0 / 60000);
  schedule.Follow(std::nullopt);
  ASSERT_TRUE(schedule.TakeFrame(5.024));  // the second blank from the start
  EXPECT_TRUE(schedule.OnBlanks());
  const double k = (schedule.TakenMoment() - timing.blank) / timing.period;
  EXPECT_NEAR(k, std::round(k), 1e-6) << "a frame off the blanks";

  schedule.Join(9.0, 60, 0, 9.0, std::nullopt);
  EXPECT_FALSE(schedule.OnBlanks());
  EXPECT_DOUBLE_EQ(schedule.Period(), 1.0 / 60);
  EXPECT_NEAR(schedule.UntilNext(9.0), 1.0 / 60, 1e-9);
}

// A frame cap holds on the compositor's blanks as on the display's grid: every k-th blank or
// refresh, the fewest that keep to the cap, so a frame stays on the beat and none comes sooner.
TEST(FrameSchedule, ACapTakesEveryKthBlankOrRefresh) {
  struct CapCase {
    const char* name;
    std::optional<CompositorTiming> timing;
    int refreshHz;
    int cap;
    double framePeriod;  // seconds between two frames
  };
  const CapCase cases[] = {
      {"blanks at 60 Hz, 15 a second", CompositorTiming{1.0 / 60, 0.0013}, 60, 15, 4.0 / 60},
      {"blanks at 59.94 Hz, 30 a second", CompositorTiming{1001.0 / 60000, 0.0021}, 59, 30, 2 * 1001.0 / 60000},
      {"blanks at 144 Hz, no cap", CompositorTiming{1.0 / 144, 0.0007}, 144, 0, 1.0 / 144},
      {"grid at 59 Hz, 15 a second", std::nullopt, 59, 15, 4.0 / 59},
      {"grid at 60 Hz, 30 a second", std::nullopt, 60, 30, 2.0 / 60},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSchedule schedule;
    schedule.Join(20.0, c.refreshHz, c.cap, 20.0, c.timing);
    EXPECT_NEAR(schedule.Period(), c.framePeriod, 1e-12);
    std::vector<double> shown;
    for (double now = 20.0; now < 22.0; now += 0.0005) {
      if (schedule.TakeFrame(now)) shown.push_back(schedule.TakenMoment());
    }
    ASSERT_GT(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i) {
      ASSERT_NEAR(shown[i] - shown[i - 1], c.framePeriod, 1e-6) << "frame " << i;
    }
    if (c.cap > 0) {
      EXPECT_LE(double(shown.size()), 2.0 * c.cap + 1);
    }
  }
}

}  // namespace
}  // namespace page_engine
