#pragma once
// The animation state machine of the page engine: holds the page on screen and plays the exit
// transition of the page being left when a new one arrives. Time is passed in (seconds), so the
// same frames come out for the same clock readings.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/page/exit_transition.h"
#include "page_engine/threads/band_pool.h"
#include "page_engine/transitions/transition_shuffle.h"

namespace page_engine {

class TransitionPlayer {
 public:
  // What leads from the frame on screen to the page arriving.
  struct Transition {
    ExitKind kind = ExitKind::None;  // None: a plain cut
    int pattern = -1;                // the revealTrans pattern drawn (0..22) when kind is Reveal
    double start = 0;
    double duration = 0;
    uint32_t seed = 0;
  };

  // `seed` decides the patterns drawn for transition 23 and the orders of the random patterns.
  explicit TransitionPlayer(uint32_t seed);

  // `page` arrives at `now`, leaving the frame on screen through `leaving`, the exit transition of
  // the page being left. A transition still running completes at once and the new one starts from
  // its final frame. Kind None, a revealTrans number outside 0..23, a duration that is not a
  // positive number, nothing on screen yet, or a page of another size than the one on screen: a cut.
  void ShowPage(Frame page, const ExitTransition& leaving, double now);

  // The page on screen drawn afresh (at a new size, say): shown at once, ending any transition.
  void ReplacePage(Frame page);
  // Shows the page arriving at once and lets go of the frames the transition held, and of the
  // spare frame; the page itself is neither copied nor redrawn, so it is the way out when memory
  // runs short.
  void EndTransition();

  // A frame the player no longer shows (the page a finished transition or a cut left), handed
  // over for the next page to be drawn in its memory: memory already touched costs no page faults
  // on the way to the next transition's first frame. Empty when there is none.
  Frame TakeSpareFrame() { return std::exchange(spare_, Frame()); }

  bool Animating(double now) const;

  // Large frames are then drawn by the pool's workers, band by band (none: all on the calling
  // thread). The parts told to DrawFrameAt's caller still come on the calling thread, in order.
  // The pool must outlive the player's drawing.
  void SetBandPool(BandPool* pool) { pool_ = pool; }
  // The workers cost more processor time in all than one thread drawing the same bands (the
  // hand-offs, and memory shared by more cores), so a large frame is drawn on the calling thread
  // alone as long as its first bands say it will be done within `seconds`; the workers take the
  // rest of a frame that would not. 0 (as set first): the workers draw every large frame.
  void SetFrameBudget(double seconds) { frameBudget_ = seconds; }

  // The frame to show at `now`: the transition's frame while it runs, the page once it has ended.
  // Composes only when the transition's progress has moved since the last call.
  const Frame& FrameAt(double now);

  // Brings `target` (the page's size, in a buffer of the caller's) up to the frame at `now` and
  // returns the rectangles of it that changed: while a transition runs, only those its pattern
  // changed since the frame drawn before (and, between pages whose backdrops share their fill, only
  // within their contents), bit for bit the frame FrameAt gives. `target` must hold
  // what the last call drew into it, unless `redrawAll` says it does not (a new buffer); then, and
  // after a cut or ReplacePage, all of it is drawn. Nothing moved: nothing drawn, nothing returned.
  // Needs no frame of its own beside the two pages. Throws std::invalid_argument for a target of
  // another size.
  // With `partDrawn`, the changes of a frame too large to stay in the cache are drawn in bands of
  // rows, each told to it as soon as it is drawn, so that it can pass them on while they are still
  // in the cache; a fade's frames then go to it through a band buffer of the player's, past the
  // target, which holds them only once CatchUp has drawn them there. Nothing told: pass on the
  // changes returned.
  struct DrawnPart {
    PixelRect rect;          // in the page
    const uint32_t* pixels;  // its top-left pixel
    size_t stride;           // pixels from one of its rows to the next
  };
  using PartDrawn = std::function<void(const DrawnPart&)>;
  std::vector<PixelRect> DrawFrameAt(double now, const PixelSink& target, bool redrawAll = false,
                                     const PartDrawn& partDrawn = {});
  // Whether the target of DrawFrameAt holds the frame last drawn; if not, CatchUp draws it there.
  bool TargetHoldsFrame() const { return drawn_ != Drawn::OutsideChanging; }
  void CatchUp(const PixelSink& target);

  // The page arriving (or shown), and the transition that runs or ran last.
  const Frame& Page() const { return page_; }
  const Transition& LastTransition() const { return transition_; }
  // Whether every frame of that transition changes pixels all over its area (the fade, the
  // dissolve), not a part that grows.
  bool LastTransitionChangesAllItsArea() const;

 private:
  // What the target of DrawFrameAt holds: OutsideChanging, the frame last drawn only outside
  // `changing_`, as it went past the target.
  enum class Drawn { Unknown, Transition, OutsideChanging, Page };
  // How a transition frame reaches the target, chosen once a frame by PlanTransitionFrame: the
  // fade's frame through the band buffer past the target, the page itself once the transition has
  // ended, or the fade or the reveal pattern composed into the target.
  enum class FramePath { FadePastTarget, LastFrame, Fade, Reveal };
  struct FrameStep {
    FramePath path = FramePath::LastFrame;
    double progress = 1.0;
    std::vector<PixelRect> changes;  // what the frame changes in the target (or passes past it)
    bool banded = false;             // drawn in bands, each passed on as soon as it is drawn
  };

  Transition ChooseTransition(const ExitTransition& leaving, double now);
  // The transition has run its course: the frame it started from becomes the spare.
  void FinishTransition();
  double ProgressAt(double now) const;
  FrameStep PlanTransitionFrame(double now, bool passingOn) const;
  // The paths of DrawFrameAt: the page still, and those of a transition frame that need more than a loop.
  std::vector<PixelRect> DrawPage(const PixelSink& target, const PartDrawn& partDrawn);
  void DrawFadePastTarget(const FrameStep& step, const PartDrawn& partDrawn);
  void DrawReveal(const FrameStep& step, const PixelSink& target, const PartDrawn& partDrawn);
  // Calls draw(band, slot) for the bands of `changes` (in bands of rows when `banded`, else in
  // parts for the workers when large) and then tell(band, slot) for each, on this thread, in
  // order, as soon as it is drawn. `slot` (below BandSlots()) is the band's own while it is
  // drawn and told: a band `BandSlots()` later may share it.
  using BandStep = std::function<void(const PixelRect& band, int slot)>;
  void DrawBands(const std::vector<PixelRect>& changes, bool banded, const BandStep& draw, const BandStep& tell);
  int BandSlots() const;
  // Draws and tells bands on this thread while the frame budget allows all of them (see
  // SetFrameBudget); returns how many it drew.
  int DrawWithinBudget(const std::vector<PixelRect>& bands, const BandStep& draw, const BandStep& tell);

  SeededStream random_;
  Frame page_;
  Frame leaving_;   // the frame the running transition starts from
  Frame composed_;  // the transition's latest frame
  Frame spare_;     // no longer shown, kept for the next page
  Transition transition_;
  bool running_ = false;
  double composedProgress_ = -1;
  Drawn drawn_ = Drawn::Unknown;
  double drawnProgress_ = 0;          // of the transition frame the target holds
  PixelRect changing_;                // where the running transition changes anything (see Backdrop)
  // Bands of the fade frame on their way past the target, one a slot.
  std::vector<std::vector<uint32_t>> bandBuffers_;
  BandPool* pool_ = nullptr;
  double frameBudget_ = 0;
};

}  // namespace page_engine
