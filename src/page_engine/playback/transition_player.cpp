#include "page_engine/playback/transition_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "page_engine/pixels/pixel_writer.h"
#include "page_engine/transitions/compositor.h"
#include "page_engine/transitions/transition_patterns.h"

namespace page_engine {
namespace {

// The smallest rectangle holding both.
PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// Where a transition from `from` to `to` (of one size) can change a pixel: two pages of one fill
// are equal outside their contents, and so is every frame between them.
PixelRect ChangingArea(const Frame& from, const Frame& to) {
  const PixelRect whole{0, 0, to.width, to.height};
  if (!from.backdrop || !to.backdrop || from.backdrop->fill != to.backdrop->fill) return whole;
  return Intersection(Bounds(from.backdrop->content, to.backdrop->content), whole);
}

std::vector<PixelRect> ClippedTo(const std::vector<PixelRect>& rects, const PixelRect& clip) {
  std::vector<PixelRect> clipped;
  for (const PixelRect& r : rects) {
    const PixelRect cut = Intersection(r, clip);
    if (!cut.Empty()) clipped.push_back(cut);
  }
  return clipped;
}

// A band of rows small enough to stay in a core's own cache, beside the rows it is drawn from,
// until it is passed on.
constexpr size_t kBandBytes = 128 * 1024;

// Frames that change fewer pixels than this (8 MiB, a quarter of a large last-level cache) stay
// in the cache as they are drawn, and are not passed on part by part: each part passed on costs the
// caller a call to the window system.
constexpr size_t kPassedOnPixels = size_t(1) << 21;

size_t AreaOf(const std::vector<PixelRect>& rects) {
  size_t area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  return area;
}

// With workers to share them, bands are larger (whoever then draws them): each band the workers
// draw costs the threads a hand-off.
constexpr size_t kPooledBandBytes = 256 * 1024;

int BandRows(const PixelRect& r, size_t bytes) {
  return std::max(1, int(bytes / (size_t(std::max(1, r.right - r.left)) * 4)));
}

// Frames not passed on part by part are drawn by the workers too from this many pixels on (at
// 1920 x 1080, a quarter of the frame): below it, waking them costs more than they save.
constexpr size_t kSharedPixels = size_t(1) << 19;
// Such a frame is cut into this many parts for each thread drawing, so that none waits long for
// the slowest.
constexpr int kPartsPerThread = 2;

// `r` cut into bands of `rows` rows, appended to `bands`.
void AddRowBands(const PixelRect& r, int rows, std::vector<PixelRect>& bands) {
  for (int top = r.top; top < r.bottom; top += rows)
    bands.push_back(PixelRect{r.left, top, r.right, std::min(r.bottom, top + rows)});
}

// Tells the caller of a part drawn into `target`, when the frame is passed on part by part.
void TellDrawn(const PixelSink& target, const PixelRect& r, bool banded, const TransitionPlayer::PartDrawn& partDrawn) {
  if (banded) partDrawn(TransitionPlayer::DrawnPart{r, target.Row(r.top) + r.left, target.stride});
}

void CopyPage(const Frame& page, const PixelSink& target, const PixelRect& r) {
  const PixelWriter write(r);
  for (int y = r.top; y < r.bottom; ++y) write.Copy(page.Row(y), target.Row(y), r.left, r.right);
}

}  // namespace

TransitionPlayer::TransitionPlayer(uint32_t seed) : random_(seed) {}

TransitionPlayer::Transition TransitionPlayer::ChooseTransition(const ExitTransition& leaving, double now) {
  Transition chosen;
  chosen.start = now;
  const bool timed = std::isfinite(leaving.durationSeconds) && leaving.durationSeconds > 0;
  if (!timed) return chosen;
  if (leaving.kind == ExitKind::Blend) {
    chosen.kind = ExitKind::Blend;
  } else if (leaving.kind == ExitKind::Reveal && leaving.pattern >= 0 && leaving.pattern <= kRandomRevealPattern) {
    chosen.kind = ExitKind::Reveal;
    chosen.pattern =
        leaving.pattern == kRandomRevealPattern ? int(random_.Below(kRevealPatternCount)) : leaving.pattern;
  } else {
    return chosen;
  }
  chosen.duration = leaving.durationSeconds;
  chosen.seed = uint32_t(random_.Next());
  return chosen;
}

void TransitionPlayer::ShowPage(Frame page, const ExitTransition& leaving, double now) {
  // The frame on screen is the page itself once a running transition is taken to its end.
  running_ = false;
  Transition next = ChooseTransition(leaving, now);
  const bool fits = !page_.Empty() && page_.width == page.width && page_.height == page.height;
  if (next.kind == ExitKind::None || !fits) {
    next.kind = ExitKind::None;
    next.pattern = -1;
    next.duration = 0;
    spare_ = leaving_.Empty() ? std::move(page_) : std::move(leaving_);
    leaving_ = Frame();
    composed_ = Frame();
  } else {
    leaving_ = std::move(page_);  // a transition cut short lets go of its first frame
    running_ = true;
  }
  // A target showing the page being left holds the transition's first frame (p = 0 is all of it).
  if (next.kind != ExitKind::None && drawn_ == Drawn::Page) {
    drawn_ = Drawn::Transition;
    drawnProgress_ = 0;
  } else {
    drawn_ = Drawn::Unknown;
  }
  page_ = std::move(page);
  transition_ = next;
  composedProgress_ = -1;
  changing_ = running_ ? ChangingArea(leaving_, page_) : PixelRect{};
}

bool TransitionPlayer::LastTransitionChangesAllItsArea() const {
  if (transition_.kind == ExitKind::Blend) return true;
  const RevealPattern* pattern =
      transition_.kind == ExitKind::Reveal ? FindRevealPattern(transition_.pattern) : nullptr;
  return pattern && pattern->increment;
}

void TransitionPlayer::ReplacePage(Frame page) {
  EndTransition();
  page_ = std::move(page);
}

void TransitionPlayer::EndTransition() {
  FinishTransition();
  spare_ = Frame();
  drawn_ = Drawn::Unknown;
}

void TransitionPlayer::FinishTransition() {
  running_ = false;
  if (!leaving_.Empty()) spare_ = std::move(leaving_);
  leaving_ = Frame();
  composed_ = Frame();
  composedProgress_ = -1;
  bandBuffers_ = {};
}

bool TransitionPlayer::Animating(double now) const {
  return running_ && now < transition_.start + transition_.duration;
}

double TransitionPlayer::ProgressAt(double now) const {
  const double p = (now - transition_.start) / transition_.duration;
  return p > 0 ? p : 0;
}

const Frame& TransitionPlayer::FrameAt(double now) {
  // Ended: let go of the frames only the transition needed.
  if (running_ && !Animating(now)) {
    FinishTransition();
    drawn_ = Drawn::Unknown;
  }
  if (!running_) return page_;
  const double progress = ProgressAt(now);
  if (progress != composedProgress_) {
    if (transition_.kind == ExitKind::Blend) {
      ComposeBlend(leaving_, page_, progress, composed_);
    } else {
      ComposeReveal(transition_.pattern, leaving_, page_, progress, transition_.seed, composed_);
    }
    composedProgress_ = progress;
  }
  return composed_;
}

std::vector<PixelRect> TransitionPlayer::DrawFrameAt(double now, const PixelSink& target, bool redrawAll,
                                                     const PartDrawn& partDrawn) {
  if (target.width != page_.width || target.height != page_.height) {
    throw std::invalid_argument("the frame target differs from the page in size");
  }
  if (redrawAll) drawn_ = Drawn::Unknown;
  if (!running_) return DrawPage(target, partDrawn);

  const FrameStep step = PlanTransitionFrame(now, bool(partDrawn));
  switch (step.path) {
    case FramePath::FadePastTarget:
      DrawFadePastTarget(step, partDrawn);
      break;
    case FramePath::LastFrame:
      DrawBands(
          step.changes, step.banded, [&](const PixelRect& band, int) { CopyPage(page_, target, band); },
          [&](const PixelRect& band, int) { TellDrawn(target, band, step.banded, partDrawn); });
      break;
    case FramePath::Fade:
      DrawBands(
          step.changes, step.banded,
          [&](const PixelRect& band, int) { ComposeBlend(leaving_, page_, step.progress, target, band); },
          [&](const PixelRect& band, int) { TellDrawn(target, band, step.banded, partDrawn); });
      break;
    case FramePath::Reveal:
      DrawReveal(step, target, partDrawn);
      break;
  }

  if (step.path != FramePath::FadePastTarget) {
    drawn_ = Drawn::Transition;
  } else if (!step.changes.empty()) {
    drawn_ = Drawn::OutsideChanging;
  }
  drawnProgress_ = step.progress;
  if (step.path == FramePath::LastFrame) {
    FinishTransition();
    drawn_ = Drawn::Page;
  }
  return step.changes;
}

TransitionPlayer::FrameStep TransitionPlayer::PlanTransitionFrame(double now, bool passingOn) const {
  FrameStep step;
  const bool ended = !Animating(now);
  const bool blend = transition_.kind == ExitKind::Blend;
  step.progress = ended ? 1.0 : ProgressAt(now);
  // A fade frame changes all its transition's area and needs nothing of the frame before: when
  // large, it goes to the caller through a band buffer, which stays in the cache, and not the target.
  const bool large = passingOn && changing_.Area() >= kPassedOnPixels;
  if (large && blend && !ended && drawn_ != Drawn::Unknown) {
    step.path = FramePath::FadePastTarget;
  } else if (ended) {
    step.path = FramePath::LastFrame;  // the last frame is the page itself
  } else {
    step.path = blend ? FramePath::Fade : FramePath::Reveal;
  }

  const PixelRect whole{0, 0, page_.width, page_.height};
  if (drawn_ == Drawn::Unknown) {
    step.changes = {whole};
  } else if (drawn_ == Drawn::OutsideChanging && step.path != FramePath::FadePastTarget) {
    step.changes = ClippedTo({whole}, changing_);  // the target catches up
  } else if (blend) {
    step.changes = ClippedTo(BlendChanges(page_.width, page_.height, drawnProgress_, step.progress), changing_);
  } else {
    step.changes = ClippedTo(
        RevealChanges(transition_.pattern, page_.width, page_.height, drawnProgress_, step.progress, transition_.seed),
        changing_);
  }
  step.banded = passingOn && AreaOf(step.changes) >= kPassedOnPixels;
  return step;
}

std::vector<PixelRect> TransitionPlayer::DrawPage(const PixelSink& target, const PartDrawn& partDrawn) {
  if (drawn_ == Drawn::Page) return {};
  const PixelRect whole{0, 0, page_.width, page_.height};
  const bool banded = bool(partDrawn) && whole.Area() >= kPassedOnPixels;
  if (!page_.Empty()) {
    DrawBands(
        {whole}, banded, [&](const PixelRect& band, int) { CopyPage(page_, target, band); },
        [&](const PixelRect& band, int) { TellDrawn(target, band, banded, partDrawn); });
  }
  drawn_ = Drawn::Page;
  return page_.Empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{whole};
}

void TransitionPlayer::DrawFadePastTarget(const FrameStep& step, const PartDrawn& partDrawn) {
  // Chosen for large frames only: always in bands, each in the buffer of its slot.
  bandBuffers_.resize(size_t(BandSlots()));
  DrawBands(
      step.changes, true,
      [&](const PixelRect& band, int slot) {
        std::vector<uint32_t>& buffer = bandBuffers_[size_t(slot)];
        buffer.resize(band.Area());
        const int width = band.right - band.left;
        ComposeBlendBand(leaving_, page_, step.progress, band,
                         PixelSink{buffer.data(), width, band.bottom - band.top, size_t(width)});
      },
      [&](const PixelRect& band, int slot) {
        partDrawn(DrawnPart{band, bandBuffers_[size_t(slot)].data(), size_t(band.right - band.left)});
      });
}

void TransitionPlayer::DrawReveal(const FrameStep& step, const PixelSink& target, const PartDrawn& partDrawn) {
  // A dissolve step turns pixels all over the frame: they are written one by one instead.
  if (drawn_ == Drawn::Transition && !step.changes.empty() &&
      RevealIncrementally(transition_.pattern, leaving_, page_, drawnProgress_, step.progress, transition_.seed,
                          target)) {
    for (const PixelRect& r : step.changes) TellDrawn(target, r, step.banded, partDrawn);
    return;
  }
  DrawBands(
      step.changes, step.banded,
      [&](const PixelRect& band, int) {
        ComposeReveal(transition_.pattern, leaving_, page_, step.progress, transition_.seed, target, band);
      },
      [&](const PixelRect& band, int) { TellDrawn(target, band, step.banded, partDrawn); });
}

int TransitionPlayer::BandSlots() const {
  // Enough bands in hand for every worker to draw one while the caller tells one and draws another.
  return pool_ && pool_->Workers() > 0 ? pool_->Workers() + 2 : 1;
}

void TransitionPlayer::DrawBands(const std::vector<PixelRect>& changes, bool banded, const BandStep& draw,
                                 const BandStep& tell) {
  const int threads = pool_ ? pool_->Workers() + 1 : 1;
  const size_t area = AreaOf(changes);
  std::vector<PixelRect> bands;
  if (banded) {
    for (const PixelRect& r : changes) AddRowBands(r, BandRows(r, threads > 1 ? kPooledBandBytes : kBandBytes), bands);
  } else if (threads > 1 && area >= kSharedPixels) {
    for (const PixelRect& r : changes) {
      const int height = r.bottom - r.top;
      const size_t parts = std::max<size_t>(1, threads * kPartsPerThread * r.Area() / area);
      AddRowBands(r, std::max(1, int((size_t(height) + parts - 1) / parts)), bands);
    }
  } else {
    bands = changes;
  }
  const int count = int(bands.size());
  if (threads == 1 || count < 2) {
    for (const PixelRect& band : bands) {
      draw(band, 0);
      tell(band, 0);
    }
    return;
  }
  const int first = DrawWithinBudget(bands, draw, tell);
  if (first == count) return;
  const int rest = count - first;
  if (banded) {
    const int slots = BandSlots();
    pool_->RunInOrder(
        rest, slots, [&](int i) { draw(bands[size_t(first + i)], (first + i) % slots); },
        [&](int i) { tell(bands[size_t(first + i)], (first + i) % slots); });
  } else {
    // Nothing is passed on part by part: all drawn, then all told.
    pool_->Run(rest, [&](int i) { draw(bands[size_t(first + i)], 0); });
    for (int i = first; i < count; ++i) tell(bands[size_t(i)], 0);
  }
}

int TransitionPlayer::DrawWithinBudget(const std::vector<PixelRect>& bands, const BandStep& draw, const BandStep& tell) {
  if (frameBudget_ <= 0) return 0;
  // The first bands, a twentieth of the frame, tell how long one thread takes for all of it.
  const size_t total = AreaOf(bands);
  const auto start = std::chrono::steady_clock::now();
  size_t drawn = 0;
  int band = 0;
  for (; band < int(bands.size()); ++band) {
    if (drawn * 20 >= total) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (elapsed * double(total) / double(drawn) > frameBudget_) break;
    }
    const PixelRect& r = bands[size_t(band)];
    draw(r, 0);
    tell(r, 0);
    drawn += r.Area();
  }
  return band;
}

void TransitionPlayer::CatchUp(const PixelSink& target) {
  if (drawn_ != Drawn::OutsideChanging) return;
  ComposeBlend(leaving_, page_, drawnProgress_, target, changing_);
  drawn_ = Drawn::Transition;
}

}  // namespace page_engine
