// The transition player: cuts, timing, a new page during a transition, the random pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "page_engine/playback/transition_player.h"
#include "page_engine/transitions/compositor.h"

namespace page_engine {
namespace {

constexpr int kW = 40, kH = 20;

Frame Solid(uint32_t colour, int w = kW, int h = kH) { return Frame(w, h, colour); }

ExitTransition Reveal(int n, double seconds = 3) { return {ExitKind::Reveal, seconds, n}; }
ExitTransition Blend(double seconds = 3) { return {ExitKind::Blend, seconds, 0}; }

constexpr uint32_t kA = 0x0000AA, kB = 0x00BB00, kC = 0xCC0000;

// How many pixels of `frame` have `colour`.
int Count(const Frame& frame, uint32_t colour) {
  int n = 0;
  for (uint32_t v : frame.pixels) n += v == colour;
  return n;
}

// A player showing page A still, ready for the next navigation.
TransitionPlayer ShowingA() {
  TransitionPlayer player(42);
  player.ShowPage(Solid(kA), {}, 0.0);
  return player;
}

TEST(TransitionPlayer, FirstPageIsShownAtOnce) {
  TransitionPlayer player(1);
  player.ShowPage(Solid(kA), Reveal(6), 5.0);  // nothing on screen to leave
  EXPECT_FALSE(player.Animating(5.0));
  EXPECT_EQ(player.FrameAt(5.0).pixels, Solid(kA).pixels);
}

TEST(TransitionPlayer, PlaysTheExitTransitionOverItsDuration) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(6), 10.0);  // wipe right
  EXPECT_TRUE(player.Animating(10.0));
  EXPECT_EQ(Count(player.FrameAt(10.0), kA), kW * kH);
  const Frame& middle = player.FrameAt(11.5);
  EXPECT_EQ(middle.At(kW / 2 - 1, 0), kB);
  EXPECT_EQ(middle.At(kW / 2, 0), kA);
  EXPECT_TRUE(player.Animating(12.99));
  EXPECT_FALSE(player.Animating(13.0));
  EXPECT_EQ(player.FrameAt(13.0).pixels, Solid(kB).pixels);
  // Once ended it stays ended.
  EXPECT_FALSE(player.Animating(13.5));
  EXPECT_EQ(player.FrameAt(12.0).pixels, Solid(kB).pixels);
}

TEST(TransitionPlayer, FadeUsesTheBlend) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Blend(2), 0.0);
  Frame expected;
  ComposeBlend(Solid(kA), Solid(kB), 0.25, expected);
  EXPECT_EQ(player.FrameAt(0.5).pixels, expected.pixels);
  EXPECT_EQ(player.LastTransition().kind, ExitKind::Blend);
}

// The fade and the dissolve change pixels all over the frame from their first frame on; the other
// patterns a part that grows, and a cut nothing.
TEST(TransitionPlayer, TellsWhetherItsTransitionChangesAllItsArea) {
  const struct {
    ExitTransition leaving;
    bool wholeArea;
  } cases[] = {{Blend(), true}, {Reveal(12), true}, {Reveal(6), false}, {Reveal(22), false}, {{}, false}};
  for (const auto& c : cases) {
    TransitionPlayer player = ShowingA();
    player.ShowPage(Solid(kB), c.leaving, 0.0);
    EXPECT_EQ(player.LastTransitionChangesAllItsArea(), c.wholeArea)
        << "pattern " << c.leaving.pattern << " of kind " << int(c.leaving.kind);
  }
}

TEST(TransitionPlayer, WhatIsNoTransitionIsAPlainCut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ExitTransition cuts[] = {
      {},  // the page named none
      Reveal(-1),
      Reveal(24),
      Reveal(30),
      Reveal(std::numeric_limits<int>::min()),
      Reveal(6, 0),
      Reveal(6, -3),
      Reveal(6, nan),
      Reveal(6, inf),
      Blend(0),
      Blend(nan),
      {ExitKind::None, 3, 6},  // a duration alone makes no transition
  };
  for (const ExitTransition& cut : cuts) {
    TransitionPlayer player = ShowingA();
    player.ShowPage(Solid(kB), cut, 1.0);
    EXPECT_FALSE(player.Animating(1.0)) << "transition " << cut.pattern << " for " << cut.durationSeconds << " s";
    EXPECT_EQ(player.FrameAt(1.0).pixels, Solid(kB).pixels);
    EXPECT_EQ(player.LastTransition().kind, ExitKind::None);
  }
}

TEST(TransitionPlayer, PageOfAnotherSizeIsACut) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB, kW * 2, kH), Reveal(6), 1.0);
  EXPECT_FALSE(player.Animating(1.0));
  EXPECT_EQ(player.FrameAt(1.0).width, kW * 2);
}

TEST(TransitionPlayer, NewPageDuringATransitionStartsFromItsFinalFrame) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(6), 0.0);
  (void)player.FrameAt(1.0);                   // a third of the way
  player.ShowPage(Solid(kC), Reveal(7), 1.0);  // wipe left, from B complete
  ASSERT_TRUE(player.Animating(1.0));
  EXPECT_EQ(Count(player.FrameAt(1.0), kB), kW * kH) << "the next transition must start from B, whole";
  const Frame& middle = player.FrameAt(2.5);
  EXPECT_EQ(Count(middle, kA), 0);
  EXPECT_EQ(middle.At(0, 0), kB);
  EXPECT_EQ(middle.At(kW - 1, 0), kC);
  EXPECT_EQ(player.FrameAt(4.0).pixels, Solid(kC).pixels);
}

TEST(TransitionPlayer, CutDuringATransitionEndsIt) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(6), 0.0);
  player.ShowPage(Solid(kC), {}, 1.0);
  EXPECT_FALSE(player.Animating(1.0));
  EXPECT_EQ(player.FrameAt(1.0).pixels, Solid(kC).pixels);
}

TEST(TransitionPlayer, ReplacingThePageEndsTheTransition) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(6), 0.0);
  player.ReplacePage(Solid(kB, 80, 30));
  EXPECT_FALSE(player.Animating(1.0));
  EXPECT_EQ(player.FrameAt(1.0).pixels, Solid(kB, 80, 30).pixels);
  // The next page transitions from the replaced one.
  player.ShowPage(Solid(kC, 80, 30), Reveal(5), 2.0);
  EXPECT_TRUE(player.Animating(2.0));
}

TEST(TransitionPlayer, EndingTheTransitionKeepsThePageItHas) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(6), 0.0);
  (void)player.FrameAt(1.0);
  const uint32_t* pagePixels = player.Page().pixels.data();
  player.EndTransition();
  EXPECT_FALSE(player.Animating(1.0));
  EXPECT_EQ(player.Page().pixels.data(), pagePixels) << "the page must not be copied";
  EXPECT_EQ(&player.FrameAt(1.0), &player.Page());
  EXPECT_EQ(player.FrameAt(1.0).pixels, Solid(kB).pixels);
  // The next page transitions from it as from any page on screen.
  player.ShowPage(Solid(kC), Reveal(6), 2.0);
  EXPECT_TRUE(player.Animating(2.0));
  EXPECT_EQ(Count(player.FrameAt(2.0), kB), kW * kH);
}

TEST(TransitionPlayer, RandomTransitionDrawsAFreshPatternEachTime) {
  std::set<int> drawn;
  std::vector<int> sequence;
  TransitionPlayer player = ShowingA();
  for (int i = 0; i < 400; ++i) {
    player.ShowPage(Solid(i % 2 ? kA : kB), Reveal(23), double(i));
    const TransitionPlayer::Transition& t = player.LastTransition();
    ASSERT_EQ(t.kind, ExitKind::Reveal);
    ASSERT_GE(t.pattern, 0);
    ASSERT_LE(t.pattern, 22);
    drawn.insert(t.pattern);
    sequence.push_back(t.pattern);
    EXPECT_TRUE(player.Animating(double(i)));
    (void)player.FrameAt(i + 0.5);  // the drawn pattern can be composed
  }
  EXPECT_EQ(drawn.size(), 23u) << "every pattern should come up in 400 draws";
  // The same seed draws the same sequence; it is the player's seed, not a global one.
  TransitionPlayer again = ShowingA();
  for (int i = 0; i < 400; ++i) {
    again.ShowPage(Solid(i % 2 ? kA : kB), Reveal(23), double(i));
    ASSERT_EQ(again.LastTransition().pattern, sequence[size_t(i)]);
  }
}

TEST(TransitionPlayer, EachTransitionGetsItsOwnRandomOrder) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(12), 0.0);
  const uint32_t first = player.LastTransition().seed;
  const Frame firstMiddle = player.FrameAt(1.5);
  player.ShowPage(Solid(kA), Reveal(12), 10.0);
  player.ShowPage(Solid(kB), Reveal(12), 20.0);
  EXPECT_NE(player.LastTransition().seed, first);
  EXPECT_NE(player.FrameAt(21.5).pixels, firstMiddle.pixels);
}

TEST(TransitionPlayer, ClockBeforeTheStartShowsTheOldFrame) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), Reveal(3), 10.0);
  EXPECT_TRUE(player.Animating(9.0));
  EXPECT_EQ(player.FrameAt(9.0).pixels, Solid(kA).pixels);
}

// Two players with the same seed: one asked for whole frames, one drawing into a buffer of its own.
struct PlayerPair {
  TransitionPlayer whole{42}, drawing{42};
  Frame target;
  std::vector<PixelRect> Show(Frame page, const ExitTransition& exit, double now) {
    whole.ShowPage(page, exit, now);
    drawing.ShowPage(std::move(page), exit, now);
    return Draw(now);
  }
  std::vector<PixelRect> Draw(double now, bool redrawAll = false) {
    const Frame& page = drawing.Page();
    if (target.width != page.width || target.height != page.height) target = Frame(page.width, page.height, 0xEEEEEE);
    return drawing.DrawFrameAt(now, SinkOf(target), redrawAll);
  }
};

Frame Noise(uint32_t seed) {
  Frame frame(kW, kH);
  for (uint32_t& v : frame.pixels) v = (seed = seed * 1664525u + 1013904223u) >> 8;
  return frame;
}

TEST(TransitionPlayerDrawing, DrawsTheFramesOfFrameAtThroughTheChangesOnly) {
  for (const ExitTransition& exit : {Reveal(0), Reveal(3), Reveal(6), Reveal(12), Reveal(17), Reveal(22), Blend()}) {
    PlayerPair players;
    players.Show(Noise(1), {}, 0.0);
    const std::vector<PixelRect> first = players.Show(Noise(2), exit, 10.0);
    EXPECT_TRUE(first.empty()) << "p = 0 is the page on screen";
    for (double now : {10.2, 10.21, 11.0, 11.9, 12.5, 12.99, 13.0, 14.0}) {
      const std::vector<PixelRect> changes = players.Draw(now);
      ASSERT_EQ(players.target.pixels, players.whole.FrameAt(now).pixels) << exit.pattern << " at " << now;
      if (now >= 14.0) {
        EXPECT_TRUE(changes.empty()) << "nothing moves after the end";
      }
    }
  }
}

// Noise inside a border of one colour (black unless told), as a photograph letterboxed on black, and saying so.
constexpr PixelRect kPhoto{6, 3, kW - 6, kH - 3};
Frame Letterboxed(uint32_t seed, const PixelRect& photo = kPhoto, uint32_t fill = 0) {
  Frame frame = Noise(seed);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (x < photo.left || x >= photo.right || y < photo.top || y >= photo.bottom) frame.Row(y)[x] = fill;
    }
  }
  frame.backdrop = Backdrop{fill, photo};
  return frame;
}

TEST(TransitionPlayerDrawing, DrawsNothingWhereBothPagesShowTheirFill) {
  const PixelRect wider{2, 3, kW - 2, kH - 3}, taller{10, 0, kW - 10, kH};
  std::vector<ExitTransition> exits{Blend()};
  for (int pattern = 0; pattern < kRevealPatternCount; ++pattern) exits.push_back(Reveal(pattern));
  for (const ExitTransition& exit : exits) {
    PlayerPair players;
    players.Show(Letterboxed(1), {}, 0.0);
    // Photographs of one shape, then of two shapes: the bounds of both contents change.
    const struct {
      Frame page;
      PixelRect changing;
    } steps[] = {
        {Letterboxed(2), kPhoto}, {Letterboxed(3, wider), wider}, {Letterboxed(4, taller), {2, 0, kW - 2, kH}}};
    double start = 10;
    for (const auto& step : steps) {
      players.Show(step.page, exit, start);
      for (double at : {0.2, 1.0, 1.9, 2.5, 2.99, 3.0}) {
        for (const PixelRect& r : players.Draw(start + at)) {
          EXPECT_EQ(Intersection(r, step.changing), r)
              << exit.pattern << " at " << at << ": drawn where nothing changes";
        }
        ASSERT_EQ(players.target.pixels, players.whole.FrameAt(start + at).pixels) << exit.pattern << " at " << at;
      }
      start += 10;
    }
  }
}

TEST(TransitionPlayerDrawing, DrawsEverywhereWithoutBackdropsOfOneFill) {
  Frame unknown = Letterboxed(2);
  unknown.backdrop.reset();
  const Frame grey = Letterboxed(3, kPhoto, 0x808080);  // its border is not the black one
  for (const Frame& next : {unknown, grey}) {
    PlayerPair players;
    players.Show(Letterboxed(1), {}, 0.0);
    players.Show(next, Blend(), 10.0);
    EXPECT_EQ(players.Draw(11.0), (std::vector<PixelRect>{{0, 0, kW, kH}}));
  }
}

TEST(TransitionPlayerDrawing, DrawsAllWhereTheTargetMayHoldSomethingElse) {
  const std::vector<PixelRect> all{PixelRect{0, 0, kW, kH}};
  PlayerPair players;
  EXPECT_EQ(players.Show(Noise(1), {}, 0.0), all) << "the first page";
  EXPECT_TRUE(players.Draw(0.5).empty());
  EXPECT_EQ(players.Draw(0.6, true), all) << "a new buffer";
  players.Show(Noise(2), Reveal(6), 1.0);
  players.Draw(2.0);
  // A page during the transition: the target shows a frame half-way, not the page the next starts from.
  EXPECT_EQ(players.Show(Noise(3), Reveal(7), 2.0), all);
  ASSERT_EQ(players.target.pixels, players.whole.FrameAt(2.0).pixels);
  players.drawing.ReplacePage(Noise(4));
  players.whole.ReplacePage(Noise(4));
  EXPECT_EQ(players.Draw(2.5), all) << "a replaced page";
  EXPECT_EQ(players.target.pixels, Noise(4).pixels);
  EXPECT_EQ(players.Show(Noise(5), {}, 3.0), all) << "a cut";
  EXPECT_EQ(players.target.pixels, Noise(5).pixels);
  Frame small(kW - 1, kH);
  EXPECT_THROW(players.drawing.DrawFrameAt(3.0, SinkOf(small)), std::invalid_argument);
}

// Drawing and passing each part on: what is passed on, put where it belongs, makes the frame
// composed whole, and a fade's frames, drawn past the target, reach it once caught up. Frames
// large enough to be passed on (more than 2^21 pixels), in many bands of rows; drawn on one thread
// and by a pool's workers, with every part told on the caller's thread; and without passing parts
// on, where the pool's workers draw the frame into the target. With a frame budget the first bands
// are drawn on the caller's thread alone, and the rest too when the budget allows (none that
// small does, every one that large).
TEST(TransitionPlayerDrawing, PassesOnEachPartAsItIsDrawn) {
  constexpr int w = 2560, h = 1600;
  auto noise = [](uint32_t seed) {
    Frame frame(w, h);
    for (uint32_t& v : frame.pixels) v = (seed = seed * 1664525u + 1013904223u) >> 8;
    return frame;
  };
  const Frame first = noise(1), second = noise(2);
  const std::thread::id caller = std::this_thread::get_id();
  for (int workers : {0, 3}) {
    BandPool pool(workers);
    for (const auto& [passingOn, budget] : {std::pair{true, 0.0}, {false, 0.0}, {true, 1e-9}, {false, 1e-9}, {true, 1e3}}) {
      // Boxes, circles, a wipe, the dissolve, strips, random bars and the fade.
      for (const ExitTransition& exit :
           {Reveal(0), Reveal(3), Reveal(6), Reveal(12), Reveal(17), Reveal(22), Blend()}) {
        SCOPED_TRACE((exit.kind == ExitKind::Blend ? "fade" : "pattern " + std::to_string(exit.pattern)) + ", " +
                     std::to_string(workers) + " workers" + (passingOn ? ", passed on" : "") + ", budget " +
                     std::to_string(budget));
        TransitionPlayer whole(42), drawing(42);
        drawing.SetBandPool(&pool);
        drawing.SetFrameBudget(budget);
        Frame target(w, h, 0xEEEEEE), screen(w, h, 0xEEEEEE);
        int told = 0;
        auto put = [&](const TransitionPlayer::DrawnPart& part) {
          ASSERT_EQ(Intersection(part.rect, PixelRect{0, 0, w, h}), part.rect);
          for (int y = part.rect.top; y < part.rect.bottom; ++y) {
            const uint32_t* row = part.pixels + size_t(y - part.rect.top) * part.stride;
            std::copy(row, row + (part.rect.right - part.rect.left), screen.Row(y) + part.rect.left);
          }
        };
        TransitionPlayer::PartDrawn passOn;
        if (passingOn) {
          passOn = [&](const TransitionPlayer::DrawnPart& part) {
            ++told;
            EXPECT_EQ(std::this_thread::get_id(), caller) << "a part told on a worker";
            put(part);
          };
        }
        for (TransitionPlayer* player : {&whole, &drawing}) player->ShowPage(first, {}, 0.0);
        for (const PixelRect& r : drawing.DrawFrameAt(0.0, SinkOf(target), false, passOn)) {
          if (!passingOn) put({r, target.Row(r.top) + r.left, size_t(w)});
        }
        ASSERT_EQ(screen.pixels, first.pixels) << "the first page";
        for (TransitionPlayer* player : {&whole, &drawing}) player->ShowPage(second, exit, 10.0);
        // 10.2001 moves the fade by no step of its weight; 12.5 is a large step of every pattern;
        // 12.999 is the fade's last step before the end.
        int framesPassedOn = 0;
        for (double now : {10.2, 10.2001, 12.5, 12.999, 13.0, 14.0}) {
          told = 0;
          const std::vector<PixelRect> changes = drawing.DrawFrameAt(now, SinkOf(target), false, passOn);
          framesPassedOn += told > 0;
          if (told == 0) {  // the changes of a frame small enough to stay in the cache, from the target
            for (const PixelRect& r : changes) put({r, target.Row(r.top) + r.left, size_t(w)});
          }
          ASSERT_EQ(screen.pixels, whole.FrameAt(now).pixels) << "at " << now;
          if (!drawing.TargetHoldsFrame()) {
            EXPECT_EQ(exit.kind, ExitKind::Blend) << "only a fade goes past the target";
            Frame caughtUp = target;
            drawing.CatchUp(SinkOf(caughtUp));
            EXPECT_EQ(caughtUp.pixels, screen.pixels) << "at " << now;
            EXPECT_TRUE(drawing.TargetHoldsFrame());
            target = caughtUp;
          } else {
            EXPECT_EQ(target.pixels, screen.pixels) << "at " << now;
          }
        }
        if (passingOn) {
          EXPECT_GT(framesPassedOn, 0) << "the large step at least";
        }
      }
    }
  }
}

// A small frame stays in the cache as it is drawn: it is drawn into the target and not passed on.
TEST(TransitionPlayerDrawing, PassesNothingOnOfASmallFrame) {
  for (const ExitTransition& exit : {Reveal(6), Blend()}) {
    TransitionPlayer player(42);
    Frame target(kW, kH, 0xEEEEEE);
    int parts = 0;
    auto count = [&](const TransitionPlayer::DrawnPart&) { ++parts; };
    player.ShowPage(Noise(1), {}, 0.0);
    player.DrawFrameAt(0.0, SinkOf(target), false, count);
    player.ShowPage(Noise(2), exit, 10.0);
    EXPECT_FALSE(player.DrawFrameAt(11.0, SinkOf(target), false, count).empty());
    EXPECT_EQ(parts, 0);
    EXPECT_TRUE(player.TargetHoldsFrame());
    EXPECT_EQ(target.pixels, player.FrameAt(11.0).pixels);
  }
}

// A fade's last frames, all gone past the target: the end still brings the target to the page.
TEST(TransitionPlayerDrawing, TheFadesEndReachesTheTargetItWentPast) {
  const Frame first(2048, 1088, 0x102030), second(2048, 1088, 0x405060);
  TransitionPlayer player(42);
  Frame target(2048, 1088, 0xEEEEEE);
  int parts = 0;
  auto count = [&](const TransitionPlayer::DrawnPart&) { ++parts; };
  player.ShowPage(first, {}, 0.0);
  player.DrawFrameAt(0.0, SinkOf(target), false, count);
  player.ShowPage(second, Blend(), 10.0);
  player.DrawFrameAt(12.999, SinkOf(target), false, count);  // the weight of the end already
  EXPECT_FALSE(player.TargetHoldsFrame());
  EXPECT_EQ(target.pixels, first.pixels) << "the fade frame went past the target";
  parts = 0;
  EXPECT_FALSE(player.DrawFrameAt(13.0, SinkOf(target), false, count).empty());
  EXPECT_GT(parts, 0);
  EXPECT_TRUE(player.TargetHoldsFrame());
  EXPECT_EQ(target.pixels, second.pixels);
}

}  // namespace
}  // namespace page_engine

namespace page_engine {
namespace {

// The spare frame is the page no longer shown, never one still needed; the way out when memory
// runs short lets go of it too.
TEST(TransitionPlayer, HandsOverOnlyFramesItNoLongerShows) {
  TransitionPlayer player = ShowingA();
  player.ShowPage(Solid(kB), {}, 1.0);  // a cut
  EXPECT_EQ(player.TakeSpareFrame().pixels, Solid(kA).pixels) << "the page cut away";
  EXPECT_TRUE(player.TakeSpareFrame().Empty()) << "handed over once";

  player.ShowPage(Solid(kC), Reveal(6), 2.0);
  EXPECT_TRUE(player.TakeSpareFrame().Empty()) << "the transition still shows the page it leaves";
  Frame target(kW, kH);
  player.DrawFrameAt(3.0, SinkOf(target), true);
  EXPECT_TRUE(player.TakeSpareFrame().Empty());
  player.ShowPage(Solid(kA), Reveal(6), 4.0);  // the transition from B cut short
  EXPECT_TRUE(player.TakeSpareFrame().Empty());
  player.DrawFrameAt(7.0, SinkOf(target));  // the end
  EXPECT_EQ(player.TakeSpareFrame().pixels, Solid(kC).pixels) << "the page a finished transition left";
  EXPECT_EQ(target.pixels, Solid(kA).pixels);
  EXPECT_EQ(player.Page().pixels, Solid(kA).pixels);

  player.ShowPage(Solid(kB), {}, 8.0);
  player.EndTransition();
  EXPECT_TRUE(player.TakeSpareFrame().Empty());
}

}  // namespace
}  // namespace page_engine
