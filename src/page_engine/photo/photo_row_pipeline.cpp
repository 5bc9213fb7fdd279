#include "page_engine/photo/photo_row_pipeline.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "page_engine/threads/thread_primitives.h"

namespace page_engine {
namespace {

// The bands of the region, and the source rows each is made from (both rise band by band).
struct BandRows {
  int top = 0, bottom = 0;  // of the region
  PhotoResampling::Rows source;
};

// The pipeline's state: rows decoded into a ring, bands taken in order and finished in any.
// Everything but the ring's pixels is guarded by `mutex`; a ring row is written by the decoding
// thread only while no band unfinished needs the row it held, and read only once the decoded
// count, read under the mutex, says it is there.
class Pipeline {
 public:
  Pipeline(PhotoRowSource& rows, const PhotoResampling& resampling, std::vector<BandRows> bands, int sourceWidth,
           const PixelSink& sink)
      : rows_(rows), resampling_(resampling), bands_(std::move(bands)), width_(sourceWidth), sink_(sink) {
    int widest = 0;
    for (const BandRows& band : bands_) widest = std::max(widest, band.source.end - band.source.first);
    // A band's rows fit the ring beside those of the bands drawn at the same time; at least one
    // whole band, so that the decoding thread can always draw the lowest band unfinished itself.
    ringRows_ = widest * 4;
    ring_.resize(size_t(ringRows_) * size_t(width_));
    finished_.assign(bands_.size(), false);
    lastRow_ = bands_.back().source.end;
  }

  bool Failed() const { return failed_; }

  // What each thread of the pool does: the first to come decodes, then every one draws bands
  // until none is left.
  void Take() {
    std::unique_lock<PoolMutex> hold(mutex_);
    try {
      if (!decoderTaken_) {
        decoderTaken_ = true;
        Decode(hold);
      }
      DrawBands(hold);
    } catch (...) {
      if (!hold.owns_lock()) hold.lock();
      Fail();
      throw;
    }
  }

 private:
  class RingRows : public PhotoRowSource {
   public:
    RingRows(const Pipeline& pipeline, int firstRow) : pipeline_(pipeline), next_(firstRow) {}
    bool NextRow(uint32_t* row) override {
      std::memcpy(row, pipeline_.RingRow(next_++), size_t(pipeline_.width_) * sizeof(uint32_t));
      return true;
    }

   private:
    const Pipeline& pipeline_;
    int next_;
  };

  uint32_t* RingRow(int row) { return ring_.data() + size_t(row % ringRows_) * size_t(width_); }
  const uint32_t* RingRow(int row) const { return ring_.data() + size_t(row % ringRows_) * size_t(width_); }

  // The lowest row an unfinished band still needs.
  int RowsFreeBelow() const {
    return lowestUnfinished_ < int(bands_.size()) ? bands_[size_t(lowestUnfinished_)].source.first : lastRow_;
  }

  void Fail() {
    failed_ = true;
    rowsDecoded_.WakeAll();
    bandFinished_.WakeAll();
  }

  void Decode(std::unique_lock<PoolMutex>& hold) {
    for (int row = 0; row < lastRow_; ++row) {
      // The ring full: the lowest band unfinished has all its rows, so it is drawn (by this thread
      // when nobody has taken it) and frees them.
      while (!failed_ && row >= RowsFreeBelow() + ringRows_) {
        if (nextBand_ < int(bands_.size()) && bands_[size_t(nextBand_)].source.end <= decoded_) {
          DrawBand(nextBand_++, hold);
        } else {
          decoderWaiting_ = true;
          bandFinished_.Wait(mutex_);
          decoderWaiting_ = false;
        }
      }
      if (failed_) return;
      hold.unlock();
      const bool read = rows_.NextRow(RingRow(row));
      hold.lock();
      if (!read) {
        Fail();
        return;
      }
      decoded_ = row + 1;
      if (decoded_ >= awaitedRows_) {
        awaitedRows_ = INT_MAX;
        rowsDecoded_.WakeAll();
      }
    }
  }

  void DrawBands(std::unique_lock<PoolMutex>& hold) {
    while (!failed_ && nextBand_ < int(bands_.size())) {
      const int band = nextBand_++;
      const int needed = bands_[size_t(band)].source.end;
      while (!failed_ && decoded_ < needed) {
        awaitedRows_ = std::min(awaitedRows_, needed);
        rowsDecoded_.Wait(mutex_);
      }
      if (failed_) return;
      DrawBand(band, hold);
    }
  }

  // Draws a band whose rows are all decoded, the mutex released meanwhile.
  void DrawBand(int band, std::unique_lock<PoolMutex>& hold) {
    const BandRows& rows = bands_[size_t(band)];
    hold.unlock();
    RingRows source(*this, rows.source.first);
    const bool drawn = resampling_.DrawRows(source, rows.source.first, rows.top, rows.bottom, sink_);
    hold.lock();
    finished_[size_t(band)] = true;
    while (lowestUnfinished_ < int(bands_.size()) && finished_[size_t(lowestUnfinished_)]) ++lowestUnfinished_;
    if (!drawn) {
      Fail();
    } else if (decoderWaiting_) {
      bandFinished_.WakeAll();
    }
  }

  PhotoRowSource& rows_;
  const PhotoResampling& resampling_;
  const std::vector<BandRows> bands_;
  const int width_;
  const PixelSink& sink_;
  int ringRows_ = 0;
  int lastRow_ = 0;  // the rows below it are never decoded
  std::vector<uint32_t> ring_;

  PoolMutex mutex_;
  PoolCondition rowsDecoded_;   // bands wait on it for their rows
  PoolCondition bandFinished_;  // the decoding thread waits on it for room in the ring
  bool decoderTaken_ = false;
  bool decoderWaiting_ = false;
  int decoded_ = 0;              // rows [0, decoded_) are decoded
  int awaitedRows_ = INT_MAX;    // the fewest decoded rows a waiting band needs
  int nextBand_ = 0;             // bands are taken in order
  int lowestUnfinished_ = 0;
  std::vector<bool> finished_;
  bool failed_ = false;
};

// A quarter of the pixels of a band decoded and resampled: at 4K about 64 rows, a few tenths of a
// millisecond, so that the band left after the last row decoded keeps the wait for it short.
int RowsPerBand(TargetRegion region, const PhotoThreads& threads) {
  return int(std::clamp<int64_t>(threads.pixelsPerBand / 4 / std::max(1, region.width), 1, std::max(1, region.height)));
}

int BandsOf(TargetRegion region, const PhotoThreads& threads) {
  const int rows = RowsPerBand(region, threads);
  return (region.height + rows - 1) / rows;
}

}  // namespace

bool WorthResamplingWhileDecoding(TargetRegion region, const PhotoThreads& threads) {
  // Resampling less than four bands' pixels (a full-HD screen's photo: 2 to 3 ms) would gain too
  // little for the workers it may start (each costs the process 2 MiB under Wine).
  const int64_t pixels = int64_t(region.width) * std::max(0, region.height);
  return threads.pool && threads.pool->Workers() > 0 && pixels >= 4 * threads.pixelsPerBand && BandsOf(region, threads) >= 2;
}

bool ResamplePhotoRowsWhileDecoding(PhotoRowSource& rows, PhotoSize sourceSize, TargetSize target,
                                    TargetRegion region, const PixelSink& sink, const PhotoThreads& threads) {
  if (!threads.pool || region.height <= 0 || sink.width != region.width || sink.height != region.height) return false;
  const std::shared_ptr<const PhotoResampling> resampling = PhotoResampling::Plan(sourceSize, target, region);
  if (!resampling) return false;
  const int count = BandsOf(region, threads);
  std::vector<BandRows> cut(static_cast<size_t>(count));
  for (int band = 0; band < count; ++band) {
    BandRows& b = cut[size_t(band)];
    b.top = int(int64_t(region.height) * band / count);
    b.bottom = int(int64_t(region.height) * (band + 1) / count);
    b.source = resampling->SourceRowsOf(b.top, b.bottom);
  }
  Pipeline pipeline(rows, *resampling, std::move(cut), sourceSize.width, sink);
  threads.pool->Run(threads.pool->Workers() + 1, [&](int) { pipeline.Take(); }, threads.urgency);
  return !pipeline.Failed();
}

}  // namespace page_engine
