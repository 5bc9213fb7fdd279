// The frame pacer: frames on the grid of refresh periods, early and late ticks, never two frames
// in one period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "page_engine/playback/frame_pacer.h"

namespace page_engine {
namespace {

constexpr double kMs = 0.001;

struct TickCase {
  const char* name;
  int refreshHz;
  std::vector<double> ticksMs;  // after the start, in order
  std::vector<bool> frames;     // whether each tick draws a frame
};

TEST(FramePacer, TicksDrawOnlyWhenTheirSlotIsDue) {
  const TickCase cases[] = {
      {"on time", 60, {17, 34, 50}, {true, true, true}},
      {"early by more than the timer's granularity", 60, {10, 17}, {false, true}},
      {"a little early takes its slot, once", 60, {16, 17, 33}, {true, false, true}},
      {"late: the slot it falls in, then back on the grid", 60, {40, 45, 50}, {true, false, true}},
      {"a long stall gives one frame, not a burst", 60, {1000, 1001, 1010, 1017}, {true, false, false, true}},
      {"unknown rate (0 Hz) is 60 Hz", 0, {10, 17}, {false, true}},
      {"unknown rate (1 Hz) is 60 Hz", 1, {10, 17}, {false, true}},
      {"144 Hz", 144, {5, 7, 14}, {false, true, true}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.Start(100.0, c.refreshHz);
    std::vector<bool> frames;
    for (double ms : c.ticksMs) frames.push_back(pacer.TakeFrame(100.0 + ms * kMs));
    EXPECT_EQ(frames, c.frames);
  }
}

// A cap of frames a second: every k-th refresh, the fewest refreshes that keep to the cap, so the
// frames stay on the display's beat; a second of ticks on every refresh then brings at most the cap.
TEST(FramePacer, ACapTakesEveryKthRefresh) {
  struct CapCase {
    const char* name;
    int refreshHz;
    int cap;
    double periodMs;
  };
  const CapCase cases[] = {
      {"no cap", 60, 0, 1000.0 / 60},
      {"a cap above the rate", 60, 120, 1000.0 / 60},
      {"15 at 60 Hz: every 4th", 60, 15, 1000.0 / 15},
      {"30 at 60 Hz: every 2nd", 60, 30, 1000.0 / 30},
      {"30 at 75 Hz: every 3rd (25 a second)", 75, 30, 3000.0 / 75},
      {"15 at 144 Hz: every 10th", 144, 15, 10000.0 / 144},
      {"unknown rate counts as 60 Hz", 0, 15, 1000.0 / 15},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.Start(100.0, FramePacer::CappedRateHz(c.refreshHz, c.cap));
    EXPECT_NEAR(pacer.Period(), c.periodMs * kMs, 1e-9);
    const int hz = c.refreshHz > 1 ? c.refreshHz : FramePacer::kDefaultRefreshHz;
    int frames = 0;
    for (int refresh = 1; refresh <= hz; ++refresh) frames += pacer.TakeFrame(100.0 + double(refresh) / hz);
    EXPECT_LE(frames, c.cap > 0 ? c.cap : hz);
    EXPECT_GE(frames, c.cap > 0 ? std::min(c.cap, hz) * 2 / 3 : hz);
  }
}

TEST(FramePacer, TheNextFrameIsDueOnTheGrid) {
  FramePacer pacer;
  pacer.Start(10.0, 50);
  EXPECT_NEAR(pacer.UntilNext(10.0), 0.020, 1e-9);
  ASSERT_TRUE(pacer.TakeFrame(10.025));  // late, in the slot from 20 ms
  EXPECT_NEAR(pacer.UntilNext(10.025), 0.015, 1e-9);
  EXPECT_EQ(pacer.UntilNext(10.05), 0.0);
}

// The moment a frame is composed for: the beat of its slot, ahead of a tick that came a little
// early, the slot's start for one that came late.
TEST(FramePacer, ATakenSlotsMomentIsItsBeat) {
  struct MomentCase {
    const char* name;
    double tickMs;    // after the start, at 50 Hz
    double momentMs;  // of the slot the tick takes
  };
  const MomentCase cases[] = {
      {"on the beat", 20, 20},
      {"a little early", 18.5, 20},
      {"late, within the next slot", 47, 40},
  };
  for (const MomentCase& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.Start(10.0, 50);
    ASSERT_TRUE(pacer.TakeFrame(10.0 + c.tickMs * kMs));
    EXPECT_NEAR(pacer.TakenMoment(), 10.0 + c.momentMs * kMs, 1e-9);
  }
}

// A view that shows its first frame late keeps to the grid of the transition it joins.
TEST(FramePacer, AViewJoiningAGridIsDueWithIt) {
  struct JoinCase {
    const char* name;
    double shownMs;  // after the grid's start, at 50 Hz
    double nextMs;   // when the next frame is due
  };
  const JoinCase cases[] = {
      {"in the first slot", 5, 20},
      {"slots later", 47, 60},
      {"in the second slot", 25, 40},
      {"before the grid began (clocks a little apart)", -3, 20},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.Join(10.0, 50, 10.0 + c.shownMs * kMs);
    EXPECT_NEAR(pacer.UntilNext(10.0), c.nextMs * kMs, 1e-9);
    EXPECT_FALSE(pacer.TakeFrame(10.0 + (c.nextMs - 3) * kMs)) << "no second frame in the slot of the one shown";
    EXPECT_TRUE(pacer.TakeFrame(10.0 + c.nextMs * kMs));
  }
}

// However fast a timer ticks, the frames keep to the display's rate.
TEST(FramePacer, AFastTimerGetsNoMoreFramesThanTheDisplayShows) {
  for (int hz : {50, 60, 75, 144}) {
    SCOPED_TRACE(std::to_string(hz) + " Hz");
    FramePacer pacer;
    pacer.Start(0.0, hz);
    int frames = 0;
    for (int tick = 1; tick <= 3000; ++tick) frames += pacer.TakeFrame(tick * 0.001 + 0.0003);
    EXPECT_EQ(frames, 3 * hz);
  }
}

// How far ahead of its moment a frame is begun, at 60 Hz (a period of 16.7 ms).
TEST(FrameLead, BeginsFramesAheadByAsLongAsTheyTook) {
  constexpr double period = 1.0 / 60;
  struct LeadCase {
    const char* name;
    std::vector<double> tookMs;
    bool wholeArea;
    double leadMs;
  };
  const LeadCase cases[] = {
      {"a fade or dissolve before any frame was timed", {}, true, 0.4 * period / kMs},
      {"a pattern before any frame was timed", {}, false, 0},
      {"frames quick to draw", {1, 3, 2}, false, 0},
      {"a fade's quick frame: down from where it started",
       {1},
       true,
       2 * (0.4 * 0.97 * period / kMs - 0.2 * period / kMs)},
      {"frames a little slower: part of the time", {5}, false, 2 * (5 - 0.2 * period / kMs)},
      {"frames slow to draw", {9}, false, 9},
      {"the longest of late", {9, 6, 6}, false, 9 * 0.97 * 0.97},
      {"a frame slower than the rest", {6, 6, 9.5}, true, 9.5},
      {"a stall, cut to most of a period", {60}, true, 0.6 * period / kMs},
  };
  for (const LeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLead lead;
    for (double ms : c.tookMs) lead.Took(ms * kMs, period, c.wholeArea);
    EXPECT_NEAR(lead.Seconds(period, c.wholeArea), c.leadMs * kMs, 1e-9);
  }
  // As frames take longer, the lead grows without a jump (a drop as large would stretch a gap).
  double before = 0;
  for (double ms = 0.1; ms < 20; ms += 0.1) {
    FrameLead lead;
    lead.Took(ms * kMs, period, false);
    const double now = lead.Seconds(period, true);
    EXPECT_LE(std::abs(now - before), 2 * 0.1 * kMs + 1e-9) << "at " << ms << " ms";
    before = now;
  }
  // After one slow frame, quick ones: the lead fades over a good many frames, then stops. So it
  // does from where a fade starts, a new transition forgetting what the one before took.
  for (const bool wholeArea : {false, true}) {
    SCOPED_TRACE(wholeArea ? "a fade's start" : "a slow frame");
    FrameLead lead;
    lead.Took(10 * kMs, period, false);
    if (wholeArea) lead.Restart();
    double last = lead.Seconds(period, wholeArea);
    int quickFrames = 0;
    for (; quickFrames < 100 && lead.Seconds(period, wholeArea) > 0; ++quickFrames) {
      lead.Took(1 * kMs, period, wholeArea);
      const double now = lead.Seconds(period, wholeArea);
      EXPECT_LE(last - now, 0.6 * kMs) << "frame " << quickFrames;
      last = now;
    }
    EXPECT_GT(quickFrames, 10);
    EXPECT_LT(quickFrames, 100);
  }
  // A new transition starts as one before any frame was timed.
  FrameLead restarted;
  restarted.Took(9 * kMs, period, false);
  restarted.Restart();
  EXPECT_EQ(restarted.Seconds(period, false), 0);
  EXPECT_NEAR(restarted.Seconds(period, true), 0.4 * period, 1e-9);
}

}  // namespace
}  // namespace page_engine
