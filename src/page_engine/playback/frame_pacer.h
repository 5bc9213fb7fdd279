#pragma once
// When the frames of a transition are due: one for each refresh of the display, on a grid of
// refresh periods from the frame the transition started with. A tick that comes late takes the
// slot it falls in and the next frame keeps to the grid, so frames neither drift nor bunch up, and
// no refresh period ever gets two of them. Times are seconds of a monotonic clock.
namespace page_engine {

class FramePacer {
 public:
  // A refresh rate the display does not tell (0 or 1 Hz, as the system says then) counts as this.
  static constexpr int kDefaultRefreshHz = 60;

  // The rate of frames at most `frameCap` a second (0 for none) on a display of `refreshHz`: every
  // k-th refresh, the fewest refreshes a frame that keep to the cap, so the frames stay on the
  // display's beat and a transition keeps its duration with fewer of them.
  static double CappedRateHz(int refreshHz, int frameCap);
  // That k: how many refreshes of `refreshHz` each frame stays for under the cap (1 without one).
  static int RefreshesPerFrame(double refreshHz, int frameCap);

  // The frame at `start` has been shown; the next is due one period (of frames `rateHz` a second)
  // later.
  void Start(double start, double rateHz);
  // A frame was shown at `shown`, off the beat of the grid that began at `start` (the transition
  // another view started, say): the next is due in the slot after the one `shown` falls in, so
  // views that join one grid have their frames due at the same moments.
  void Join(double start, double rateHz, double shown);

  // Whether a frame is due at `now`; if it is, its slot is taken. A tick a little early (timer
  // granularity) still counts for the slot it was meant for.
  bool TakeFrame(double now);
  // The beat of the slot last taken, when its frame reaches the screen: ahead of the tick for one
  // that came early, before it for one that came late.
  double TakenMoment() const { return start_ + double(nextSlot_ - 1) * period_; }

  // Seconds from `now` until the next frame is due; 0 when it is due already.
  double UntilNext(double now) const;

  double Period() const { return period_; }

 private:
  double start_ = 0;
  double period_ = 1.0 / kDefaultRefreshHz;
  long long nextSlot_ = 1;  // the next frame is due at start_ + nextSlot_ * period_
};

// How long before a frame's moment its drawing begins, so that a frame slow to draw still reaches
// the window on its beat: as long as frames took of late (the longest of them, fading by a little
// each frame), at most kMostPeriods refresh periods. Frames quicker than kLeastPeriods are begun on
// their moment, so that the views of one transition on several monitors still wake together and
// reach the screen in one go; between that and twice it, the lead grows from nothing to the whole
// time taken, so that it never jumps (a lead cut short at once would stretch a gap by as much).
// Each transition learns its own lead: a wipe's quick frames say nothing of a dissolve's after it.
// A transition whose frames change all of its area from the first on (the fade, the dissolve)
// starts as if a frame had taken kFirstWholeAreaPeriods, so that its first frames are begun ahead
// and quick frames then bring the lead down gradually; anything else starts on its moment.
class FrameLead {
 public:
  static constexpr double kDecay = 0.97;
  static constexpr double kMostPeriods = 0.6;
  static constexpr double kLeastPeriods = 0.2;
  static constexpr double kFirstWholeAreaPeriods = 0.4;

  // A transition begins: nothing is known of its frames.
  void Restart() { took_ = -1; }
  // A frame of a transition of frames `period` apart took `seconds`, from the moment it was to
  // begin until it reached the window.
  void Took(double seconds, double period, bool wholeArea);
  // The lead, in seconds, for frames `period` seconds apart of a transition that changes all of
  // its area with every frame or not.
  double Seconds(double period, bool wholeArea) const;

 private:
  // What frames took of late, or where a transition's first ones start from; below 0 for none.
  double TookOfLate(double period, bool wholeArea) const;

  double took_ = -1;  // below 0 before any frame was timed
};

}  // namespace page_engine
