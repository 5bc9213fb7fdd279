// A photo resampled on the band pool while one thread decodes it: bit for bit the resampling on one
// thread, its rows read once and in order and none below the region, a failing source ending it,
// and the work done on the calling thread alone when every worker is busy with another caller's.
#include "page_engine/photo/photo_row_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace page_engine {
namespace {

using namespace std::chrono_literals;

// A photo of detail in every row and column, so that a band off by one row shows.
std::vector<uint32_t> DetailedPixels(PhotoSize size) {
  std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      pixels[size_t(y) * size_t(size.width) + size_t(x)] =
          uint32_t((x * 7 + y * 3) & 255) << 16 | uint32_t((x * y) & 255) << 8 | uint32_t(((x ^ y) * 5) & 255);
    }
  }
  return pixels;
}

// The decoder's place: rows handed over in turn, each checked to be asked for once, in order
// (asked for beyond the photo it fails the test); from `failAt` on it fails as damaged data does.
class CheckedRows : public PhotoRowSource {
 public:
  CheckedRows(const std::vector<uint32_t>& pixels, PhotoSize size, int failAt = -1)
      : pixels_(pixels), size_(size), failAt_(failAt) {}
  bool NextRow(uint32_t* row) override {
    const int y = next_.fetch_add(1);
    if (y >= size_.height) {
      ADD_FAILURE() << "row " << y << " asked for beyond the photo";
      return false;
    }
    if (y == failAt_) return false;
    std::memcpy(row, pixels_.data() + size_t(y) * size_t(size_.width), size_t(size_.width) * sizeof(uint32_t));
    return true;
  }
  int RowsRead() const { return next_; }

 private:
  const std::vector<uint32_t>& pixels_;
  PhotoSize size_;
  int failAt_;
  std::atomic<int> next_{0};
};

struct Drawn {
  bool ok = false;
  std::vector<uint32_t> pixels;
  int rowsRead = 0;
};

Drawn DrawOnOneThread(const std::vector<uint32_t>& photo, PhotoSize size, TargetSize target, TargetRegion region) {
  Drawn drawn;
  drawn.pixels.assign(size_t(region.width) * size_t(region.height), 0xDEADBEEF);
  CheckedRows rows(photo, size);
  drawn.ok = ResamplePhotoRows(rows, size, target, region,
                               PixelSink{drawn.pixels.data(), region.width, region.height, size_t(region.width)});
  drawn.rowsRead = rows.RowsRead();
  return drawn;
}

Drawn DrawWhileDecoding(const std::vector<uint32_t>& photo, PhotoSize size, TargetSize target, TargetRegion region,
                        const PhotoThreads& threads, int failAt = -1) {
  Drawn drawn;
  drawn.pixels.assign(size_t(region.width) * size_t(region.height), 0xDEADBEEF);
  CheckedRows rows(photo, size, failAt);
  drawn.ok = ResamplePhotoRowsWhileDecoding(
      rows, size, target, region, PixelSink{drawn.pixels.data(), region.width, region.height, size_t(region.width)},
      threads);
  drawn.rowsRead = rows.RowsRead();
  return drawn;
}

struct Case {
  std::string name;
  PhotoSize size;
  TargetSize target;
  TargetRegion region;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"enlarged, whole", {97, 61}, {150, 94}, {0, 0, 150, 94}},
      {"enlarged, a middle part", {97, 61}, {150, 94}, {20, 31, 90, 40}},
      {"enlarged, the bottom rows", {97, 61}, {150, 94}, {0, 80, 150, 14}},
      {"reduced, whole", {203, 157}, {71, 55}, {0, 0, 71, 55}},
      {"reduced, the top part", {203, 157}, {71, 55}, {5, 0, 60, 20}},
      {"one row high", {97, 1}, {150, 3}, {0, 0, 150, 3}},
      {"taller than wide", {13, 240}, {20, 377}, {0, 0, 20, 377}},
  };
  return cases;
}

// The band sizes: a row each (the ring only a few rows, every edge of the cut met), a few rows, and
// the size in use.
const int64_t kPixelsPerBand[] = {1, 4 * 150 * 5, int64_t(1) << 20};

TEST(PhotoRowPipeline, DrawsAsOneThreadAndReadsRowsAsItDoes) {
  for (int workers : {1, 3}) {
    BandPool pool(workers);
    for (const Case& c : Cases()) {
      const std::vector<uint32_t> photo = DetailedPixels(c.size);
      const Drawn alone = DrawOnOneThread(photo, c.size, c.target, c.region);
      ASSERT_TRUE(alone.ok) << c.name;
      for (int64_t pixelsPerBand : kPixelsPerBand) {
        SCOPED_TRACE(c.name + ", " + std::to_string(workers) + " workers, bands of " + std::to_string(pixelsPerBand));
        const Drawn pooled = DrawWhileDecoding(photo, c.size, c.target, c.region,
                                               {&pool, BandPool::Urgency::Now, pixelsPerBand});
        EXPECT_TRUE(pooled.ok);
        EXPECT_EQ(pooled.pixels, alone.pixels);
        EXPECT_EQ(pooled.rowsRead, alone.rowsRead) << "rows below the region decoded, or rows read twice";
      }
    }
  }
}

TEST(PhotoRowPipeline, ASourceThatFailsEndsItWithNoPicture) {
  BandPool pool(3);
  const Case& c = Cases()[0];
  const std::vector<uint32_t> photo = DetailedPixels(c.size);
  for (int failAt : {0, 1, 30, c.size.height - 1}) {
    for (int64_t pixelsPerBand : kPixelsPerBand) {
      SCOPED_TRACE("failing at row " + std::to_string(failAt) + ", bands of " + std::to_string(pixelsPerBand));
      const Drawn pooled =
          DrawWhileDecoding(photo, c.size, c.target, c.region, {&pool, BandPool::Urgency::Now, pixelsPerBand}, failAt);
      EXPECT_FALSE(pooled.ok);
      EXPECT_EQ(pooled.rowsRead, failAt + 1) << "rows read after the source failed";
    }
  }
}

// Every worker held by another caller's band: the decoding thread fills the ring, then must draw
// the bands itself to make room, or it would wait for ever.
TEST(PhotoRowPipeline, TheCallerDrawsEveryBandWhileTheWorkersAreBusy) {
  BandPool pool(1);
  std::mutex mutex;
  std::condition_variable changed;
  int holding = 0;
  bool release = false;
  std::thread other([&] {
    pool.Run(2, [&](int) {
      std::unique_lock<std::mutex> hold(mutex);
      ++holding;
      changed.notify_all();
      changed.wait_for(hold, 60s, [&] { return release; });  // longer than the test waits below
    });
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    ASSERT_TRUE(changed.wait_for(hold, 20s, [&] { return holding == 2; })) << "the worker never took a band";
  }
  const Case& c = Cases()[6];
  const std::vector<uint32_t> photo = DetailedPixels(c.size);
  const Drawn alone = DrawOnOneThread(photo, c.size, c.target, c.region);
  std::atomic<bool> finished{false};
  Drawn pooled;
  std::thread caller([&] {
    pooled = DrawWhileDecoding(photo, c.size, c.target, c.region, {&pool, BandPool::Urgency::Now, 1});
    finished = true;
  });
  for (int waited = 0; waited < 2000 && !finished; ++waited) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(finished) << "the pipeline waited for a worker that never came";
  {
    std::lock_guard<std::mutex> hold(mutex);
    release = true;
  }
  changed.notify_all();
  other.join();
  caller.join();  // a pipeline that waits for ever is freed by the worker now let go
  EXPECT_TRUE(pooled.ok);
  EXPECT_EQ(pooled.pixels, alone.pixels);
}

TEST(PhotoRowPipeline, WorthItOnlyWithWorkersAndEnoughToResample) {
  BandPool none(0), one(1);
  const struct {
    const char* what;
    BandPool* pool;
    TargetRegion region;
    int64_t pixelsPerBand;
    bool worth;
  } cases[] = {
      {"a 4K screen's photo", &one, {0, 0, 3456, 2160}, int64_t(1) << 20, true},
      {"a full-HD screen's photo", &one, {0, 0, 1728, 1080}, int64_t(1) << 20, false},
      {"four bands' pixels", &one, {0, 0, 100, 40}, 1000, true},
      {"less than four bands' pixels", &one, {0, 0, 100, 40}, 1001, false},
      {"no workers", &none, {0, 0, 3456, 2160}, int64_t(1) << 20, false},
      {"no pool", nullptr, {0, 0, 3456, 2160}, int64_t(1) << 20, false},
      {"one row", &one, {0, 0, 100, 1}, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorthResamplingWhileDecoding(c.region, {c.pool, BandPool::Urgency::Now, c.pixelsPerBand}), c.worth)
        << c.what;
  }
}

}  // namespace
}  // namespace page_engine
