// The page drawn ahead on a thread of its own: what was asked for last, once, one at a time.
#include "page_engine/render/page_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <optional>
#include <thread>

#include "page_engine/render/prepared_page.h"

namespace page_engine {
namespace {

// Every pixel holds the tag, so a test can tell from the first pixel which drawing made the page.
PreparedPage Drawn(int tag, int width, int height) {
  PreparedPage page;
  page.viewportWidth = width;
  page.viewportHeight = height;
  page.frame = Frame(width, height, uint32_t(tag));
  return page;
}

TEST(PageAhead, DrawsOnAThreadOfItsOwnWhatWasLastAskedFor) {
  PageAhead ahead;
  std::thread::id drawnOn;
  ahead.Ask([](Frame, int w, int h) { return Drawn(1, w, h); });
  // This second request replaces the first before either is started, so the page must carry tag 2.
  // The lambda writes drawnOn on the drawing thread, and the test reads it only after Take has
  // handed back the page.
  ahead.Ask([&](Frame recycled, int w, int h) {
    drawnOn = std::this_thread::get_id();
    PreparedPage page = Drawn(2, w, h);
    page.frame.pixels.push_back(recycled.pixels.at(0));  // the memory handed in reaches the drawing
    return page;
  });
  EXPECT_TRUE(ahead.Asked());
  ahead.Start(Frame(1, 1, 77), 4, 3);
  EXPECT_FALSE(ahead.Asked());
  EXPECT_TRUE(ahead.Started());
  const std::optional<PreparedPage> page = ahead.Take();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->frame.width, 4);
  EXPECT_EQ(page->frame.pixels.front(), 2u);
  EXPECT_EQ(page->frame.pixels.back(), 77u);
  EXPECT_NE(drawnOn, std::this_thread::get_id());
  EXPECT_FALSE(ahead.Started());
  EXPECT_FALSE(ahead.Take()) << "taken once";
}

TEST(PageAhead, WhatWasNotStartedOrFailedGivesNothing) {
  PageAhead ahead;
  EXPECT_FALSE(ahead.Take());
  ahead.Start(Frame(), 4, 3);  // nothing asked for
  EXPECT_FALSE(ahead.Started());

  ahead.Ask([](Frame, int w, int h) { return Drawn(1, w, h); });
  // Take also drops a request that was never started, which is why nothing is asked for
  // afterwards.
  EXPECT_FALSE(ahead.Take()) << "the navigation came before the drawing started";
  EXPECT_FALSE(ahead.Asked());

  // The exception is thrown on the drawing thread and must end as an empty result from Take, not
  // reach the caller.
  ahead.Ask([](Frame, int, int) -> PreparedPage { throw std::bad_alloc(); });
  ahead.Start(Frame(), 4, 3);
  EXPECT_FALSE(ahead.Take());
}

TEST(PageAhead, OneDrawingAtATime) {
  PageAhead ahead;
  std::atomic<int> drawings{0};
  // The comma operator counts the drawing and then returns the page; the counter is atomic because
  // drawings run on another thread.
  ahead.Ask([&](Frame, int w, int h) { return ++drawings, Drawn(1, w, h); });
  ahead.Start(Frame(), 4, 3);
  ahead.Ask([&](Frame, int w, int h) { return ++drawings, Drawn(2, w, h); });
  // This Start must leave the second request waiting: Asked stays true, the page taken has tag 1
  // and the count stays at 1.
  ahead.Start(Frame(), 4, 3);  // the first is not taken yet
  EXPECT_TRUE(ahead.Asked());
  const std::optional<PreparedPage> page = ahead.Take();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->frame.pixels.front(), 1u);
  EXPECT_EQ(drawings.load(), 1);
}

}  // namespace
}  // namespace page_engine
