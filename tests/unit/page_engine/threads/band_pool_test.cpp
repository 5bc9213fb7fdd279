/*
 * Runs BandPool on real threads and checks which bands are drawn, in what order they are passed on
 * and what happens when one throws. Bands report through atomics or through an element of their
 * own, and the plain results are read only once Run has returned or the calling threads are
 * joined. The parameterized cases run both Run and RunInOrder, from no workers at all up to six.
 * Where a test needs two bands to overlap, a Gate makes one wait for the other, so a pool that
 * cannot overlap them fails an expectation after a timeout.
 */
#include "page_engine/threads/band_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace page_engine {
namespace {

using namespace std::chrono_literals;

// A flag a test thread waits on, giving up after a while so that a pool that never runs a band
// fails the test instead of hanging it.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> hold(mutex_);
    // Set under the mutex, so a waiter cannot check the flag, miss the notification and then
    // sleep. The gate never closes again.
    open_ = true;
    opened_.notify_all();
  }
  // Returns false when 20 seconds pass unopened. The predicate is tested before sleeping, so a
  // gate opened earlier lets the caller through at once.
  bool WaitOpen() {
    std::unique_lock<std::mutex> hold(mutex_);
    return opened_.wait_for(hold, 20s, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Pauses 0 to 199 microseconds, unevenly from band to band: band 5 waits 185, band 6 only 22 (222
// % 200). Later bands can so finish before earlier ones.
void ShortPause(int band) { std::this_thread::sleep_for(std::chrono::microseconds((band * 37) % 200)); }

struct PoolCase {
  int workers;
  int count;
  int ahead;
};

class BandPoolCases : public testing::TestWithParam<PoolCase> {};

TEST_P(BandPoolCases, RunDrawsEveryBandOnce) {
  const PoolCase c = GetParam();
  BandPool pool(c.workers);
  // Atomic, so that a band wrongly run by two threads at once is still counted as 2.
  std::vector<std::atomic<int>> runs(size_t(c.count));
  pool.Run(c.count, [&](int band) {
    ShortPause(band);
    ++runs[size_t(band)];
  });
  for (int band = 0; band < c.count; ++band) EXPECT_EQ(runs[size_t(band)], 1) << "band " << band;
}

TEST_P(BandPoolCases, RunInOrderPassesEveryBandOnInOrderOnceDrawn) {
  const PoolCase c = GetParam();
  BandPool pool(c.workers);
  std::vector<std::atomic<bool>> drawn(size_t(c.count));
  std::atomic<int> passed{0};
  std::atomic<int> farthestAhead{0};
  std::vector<int> order;
  pool.RunInOrder(
      c.count, c.ahead,
      [&](int band) {
        // Its memory is that of the band `ahead` before: that one must have been passed on.
        const int beyond = band - passed.load();
        if (beyond > farthestAhead) farthestAhead = beyond;
        ShortPause(c.count - band);
        drawn[size_t(band)] = true;
      },
      [&](int band) {
        EXPECT_TRUE(drawn[size_t(band)]) << "band " << band << " passed on before it was drawn";
        // A plain vector without a lock: passing on has to happen one band at a time.
        order.push_back(band);
        ShortPause(band);
        // Counted last, so a band still being passed on does not yet free its memory for another.
        ++passed;
      });
  std::vector<int> expected(size_t(c.count));
  for (int band = 0; band < c.count; ++band) expected[size_t(band)] = band;
  EXPECT_EQ(order, expected);
  // With a lead of 3 and two bands passed on, band 4 may be drawn (4 - 2 = 2) but band 5 may not
  // (5 - 2 = 3). A lead of 1 lets a band start only when all before it are passed on.
  EXPECT_LT(farthestAhead.load(), c.ahead);
}

// Includes pools without workers, a single band, a lead of 1, which allows no overlap, and a lead
// of 50 that exceeds the 5 bands there are.
INSTANTIATE_TEST_SUITE_P(WorkersBandsAndLead, BandPoolCases,
                         testing::Values(PoolCase{0, 1, 1}, PoolCase{0, 9, 2}, PoolCase{1, 1, 1}, PoolCase{1, 2, 1},
                                         PoolCase{3, 17, 3}, PoolCase{4, 100, 1}, PoolCase{4, 100, 8},
                                         PoolCase{6, 270, 12}, PoolCase{2, 5, 50}));

TEST(BandPool, BandsRunOnTheWorkersAtTheSameTime) {
  // Band 0 waits for band 1 to start: drawn one after the other they never finish.
  BandPool pool(2);
  ASSERT_EQ(pool.Workers(), 2);
  Gate secondStarted;
  std::atomic<bool> firstSawSecond{false};
  pool.Run(2, [&](int band) {
    if (band == 1) {
      secondStarted.Open();
    } else {
      firstSawSecond = secondStarted.WaitOpen();
    }
  });
  EXPECT_TRUE(firstSawSecond);
}

TEST(BandPool, TheCallerDrawsItsBandsWhileEveryWorkerIsBusyWithAnother) {
  BandPool pool(1);
  Gate nowDone;
  std::atomic<bool> aheadSawNowDone{false};
  std::thread ahead([&] {
    pool.Run(
        1, [&](int) { aheadSawNowDone = nowDone.WaitOpen(); }, BandPool::Urgency::Ahead);
  });
  // The pause only makes the intended overlap likely; the expectations hold whichever thread takes
  // which band.
  std::this_thread::sleep_for(20ms);  // the worker has most likely taken the band drawn ahead
  std::atomic<int> drawn{0};
  pool.Run(8, [&](int) { ++drawn; });
  EXPECT_EQ(drawn, 8);
  // Opened only after all eight bands are drawn. Had they waited for the band drawn ahead, its
  // gate would have timed out and aheadSawNowDone would be false.
  nowDone.Open();
  ahead.join();
  EXPECT_TRUE(aheadSawNowDone);
}

TEST(BandPool, CallersOnSeveralThreadsEachGetAllTheirBands) {
  BandPool pool(3);
  std::vector<std::thread> callers;
  std::vector<int> sums(4, 0);
  for (int caller = 0; caller < 4; ++caller) {
    callers.emplace_back([&, caller] {
      for (int round = 0; round < 20; ++round) {
        // Each band writes only its own element, so plain ints do, provided Run returns after the
        // last band has finished.
        std::vector<int> values(40, 0);
        pool.Run(
            40, [&](int band) { values[size_t(band)] = band + caller; },
            caller % 2 ? BandPool::Urgency::Ahead : BandPool::Urgency::Now);
        for (int v : values) sums[size_t(caller)] += v;
      }
    });
  }
  for (std::thread& t : callers) t.join();
  // Bands 0 to 39 add up to 780, and each adds the caller's number once more. For caller 2 that is
  // 780 + 80 = 860 a round, 17200 over 20 rounds.
  for (int caller = 0; caller < 4; ++caller) EXPECT_EQ(sums[size_t(caller)], 20 * (780 + 40 * caller));
}

TEST(BandPool, ABandThatThrowsIsThrownOnceTheOthersHaveRun) {
  for (int workers : {0, 3}) {
    BandPool pool(workers);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(12,
                          [&](int band) {
                            // Counted before the throw, so band 4 is among the 12 and the other
                            // eleven must run despite it.
                            ++ran;
                            if (band == 4) throw std::runtime_error("band 4");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran, 12) << workers << " workers";
  }
}

TEST(BandPool, NothingIsPassedOnAfterABandThatThrew) {
  struct Failure {
    bool inWork;
    const char* where;
  };
  for (Failure failure : {Failure{true, "drawing"}, Failure{false, "passing on"}}) {
    for (int workers : {0, 1, 4}) {
      BandPool pool(workers);
      std::vector<int> passed;
      EXPECT_THROW(pool.RunInOrder(
                       30, 4,
                       [&](int band) {
                         if (failure.inWork && band == 6) throw std::runtime_error("drawing");
                       },
                       [&](int band) {
                         if (!failure.inWork && band == 6) throw std::runtime_error("passing on");
                         // Reached only when band 6 has not thrown, so that band is missing from
                         // the list in both kinds of failure.
                         passed.push_back(band);
                       }),
                   std::runtime_error);
      // With a lead of 4, bands 7 to 9 may already be drawn when band 6 fails, yet none may follow
      // it. Bands 0 to 5 must still be passed on, even if drawing band 6 failed before their turn
      // came.
      EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3, 4, 5})) << failure.where << ", " << workers << " workers";
      // The pool still works afterwards.
      std::atomic<int> drawn{0};
      pool.Run(5, [&](int) { ++drawn; });
      EXPECT_EQ(drawn, 5);
    }
  }
}

TEST(BandPool, AskedForNoBandsItDrawsNone) {
  BandPool pool(2);
  bool called = false;
  pool.Run(0, [&](int) { called = true; });
  pool.RunInOrder(
      0, 3, [&](int) { called = true; }, [&](int) { called = true; });
  EXPECT_FALSE(called);
}

TEST(BandPool, WorkersForThisMachineLeaveOneProcessorToTheCaller) {
  const int workers = BandPool::WorkersForThisMachine();
  EXPECT_GE(workers, 0);
  EXPECT_LE(workers, 2);
  const unsigned processors = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown, so the exact count is checked
  // only above 1: two processors give 1 worker, eight give min(7, 2) = 2.
  if (processors > 1) {
    EXPECT_EQ(workers, std::min(int(processors) - 1, 2));
  }
}

TEST(SharedBandPool, OnePoolWhileAnyoneHoldsItAndAFreshOneAfter) {
  std::shared_ptr<BandPool> first = SharedBandPool();
  std::shared_ptr<BandPool> second = SharedBandPool();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Workers(), BandPool::WorkersForThisMachine());
  first.reset();
  second.reset();
  // The returned shared_ptr is a temporary that dies at the end of this statement. The weak_ptr is
  // expired only if SharedBandPool keeps no owning reference itself.
  std::weak_ptr<BandPool> fresh = SharedBandPool();
  EXPECT_TRUE(fresh.expired()) << "the pool outlived the last that held it";
}

}  // namespace
}  // namespace page_engine
