/*
 * Resizes photo rows to a target size with a separable cubic filter, making only the pixels of one
 * region. A plan holds the precomputed taps of both axes; Plan builds it or takes it from a small
 * list shared by all threads under a lock. Drawing pulls source rows in order, resamples each
 * needed one horizontally into a ring, and blends the ring's rows vertically into each output row.
 * A finished plan is not changed by drawing, so several bands can draw from it at once, each with
 * its own source and buffers.
 */
#include "page_engine/photo/photo_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "page_engine/pixels/pixel_kernels.h"

namespace page_engine {
namespace {

// Catmull-Rom: the cubic convolution with a = -0.5, radius 2; it interpolates and is sharp.
double CatmullRom(double x) {
  // The weight is 1 at distance 0 and 0 at distances 1 and 2, so at equal size each pixel is kept
  // as it is. Between 1 and 2 it is negative: 0.5 gives 0.5625 and 1.5 gives -0.0625.
  x = std::fabs(x);
  if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
  if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
  return 0.0;
}
constexpr double kFilterRadius = 2.0;

// The taps of one axis for the output pixels regionStart .. regionStart + regionLength - 1.
struct AxisTaps {
  // The source index of each output pixel's first tap.
  std::vector<int32_t> first;
  // Holds tapCount weights for each output pixel, one pixel after another; unused ones are 0.
  std::vector<int16_t> weights;
  int tapCount = 0;
  // The view borrows the vectors' memory, so it must not outlive them.
  ResampleTaps View() const { return ResampleTaps{first.data(), weights.data(), tapCount}; }
};

// Pixel centres map onto each other (output x + 0.5 lies at (x + 0.5) / scale in the source);
// taps beyond the photo's edge are left out and the rest renormalised.
AxisTaps BuildTaps(int sourceLength, int64_t targetLength, int64_t regionStart, int regionLength) {
  // For 4000 source pixels drawn as 1000, scale is 0.25, stretch 4 and radius 8. Output pixel 500
  // has its centre at 500.5 / 0.25 = 2002 and takes source pixels 1994 up to, not including, 2010:
  // 16 taps.
  const double scale = double(targetLength) / double(sourceLength);
  const double stretch = std::max(1.0, 1.0 / scale);  // reducing widens the filter
  const double radius = kFilterRadius * stretch;
  auto window = [&](int i, double& centre, int& low, int& high) {
    centre = (double(regionStart + i) + 0.5) / scale;
    low = std::max(0, int(std::floor(centre - radius + 0.5)));
    high = std::min(sourceLength, int(std::floor(centre + radius + 0.5)));  // exclusive
    // Keeps at least one tap in the window.
    high = std::max(high, low + 1);
  };
  AxisTaps taps;
  for (int i = 0; i < regionLength; ++i) {
    double centre;
    int low, high;
    window(i, centre, low, high);
    // A first pass finds the widest window, because all pixels share one tap count and the weights
    // are laid out by it.
    taps.tapCount = std::max(taps.tapCount, high - low);
  }
  taps.tapCount += taps.tapCount & 1;  // the SIMD loops take taps in pairs
  taps.first.resize(size_t(regionLength));
  taps.weights.assign(size_t(regionLength) * size_t(taps.tapCount), 0);
  std::vector<double> raw(size_t(taps.tapCount));
  for (int i = 0; i < regionLength; ++i) {
    double centre;
    int low, high;
    window(i, centre, low, high);
    // Near the far edge the window moves back inside the photo (the added taps weigh 0), so a
    // window only reaches past the edge when the photo is narrower than it.
    low = std::max(0, std::min(low, high - taps.tapCount));
    // Fewer than tapCount when the photo is too narrow: with 3 source pixels and 4 taps, the last
    // weight keeps the 0 it was assigned above.
    const int count = std::min(high - low, taps.tapCount);
    double total = 0.0;
    for (int t = 0; t < count; ++t) {
      // Dividing by stretch brings the distance in source pixels back to the filter's own range of
      // 2.
      raw[size_t(t)] = CatmullRom((double(low + t) + 0.5 - centre) / stretch);
      total += raw[size_t(t)];
    }
    int16_t* weights = taps.weights.data() + size_t(i) * size_t(taps.tapCount);
    if (total <= 0.0) {
      weights[0] = int16_t(kWeightOne);  // cannot happen with this filter; keeps the sum exact anyway
    } else {
      int32_t sum = 0;
      int largest = 0;
      for (int t = 0; t < count; ++t) {
        weights[t] = int16_t(std::lround(raw[size_t(t)] / total * kWeightOne));
        sum += weights[t];
        if (std::abs(weights[t]) > std::abs(weights[largest])) largest = t;
      }
      // Rounding each weight on its own can leave the sum a little off. The largest weight takes
      // the difference, where it matters least in proportion; an exact sum keeps an area of one
      // colour at that colour.
      weights[largest] = int16_t(weights[largest] + (kWeightOne - sum));  // the sum is exactly one
    }
    taps.first[size_t(i)] = low;
  }
  return taps;
}

// Serves rows from pixels it does not own, which must stay alive while it is read. The stride
// counts pixels, not bytes.
class MemoryRowSource : public PhotoRowSource {
 public:
  MemoryRowSource(const uint32_t* pixels, PhotoSize size, size_t stride)
      : pixels_(pixels), size_(size), stride_(stride) {}
  bool NextRow(uint32_t* row) override {
    if (next_ >= size_.height) return false;
    std::memcpy(row, pixels_ + size_t(next_++) * stride_, size_t(size_.width) * sizeof(uint32_t));
    return true;
  }

 private:
  const uint32_t* pixels_;
  PhotoSize size_;
  size_t stride_;
  int next_ = 0;
};

}  // namespace

struct PhotoResampling::Taps {
  AxisTaps horizontal;
  AxisTaps vertical;
};

PhotoResampling::PhotoResampling(PhotoSize sourceSize, TargetRegion region, std::unique_ptr<Taps> taps)
    : sourceSize_(sourceSize), region_(region), taps_(std::move(taps)) {}

// Defined here, where Taps is a complete type, as the unique_ptr needs in order to delete it.
PhotoResampling::~PhotoResampling() = default;

namespace {

// The plans handed out last, the newest first.
struct KeptPlan {
  // These three together are the key: the taps depend on nothing else.
  PhotoSize sourceSize;
  TargetSize target;
  TargetRegion region;
  std::shared_ptr<const PhotoResampling> plan;
};
constexpr size_t kKeptPlans = 4;

// Must be held for every use of the list KeptPlans returns.
std::mutex& KeptPlansLock() {
  static std::mutex lock;
  return lock;
}

std::deque<KeptPlan>& KeptPlans() {
  static std::deque<KeptPlan> kept;
  return kept;
}

}  // namespace

// Looks the plan up first, and builds it only on a miss. The lock is released while the taps are
// built, so a slow build does not hold up other threads. Two threads may then build the same plan;
// each returns its own, with equal taps, and only the first is kept.
std::shared_ptr<const PhotoResampling> PhotoResampling::Plan(PhotoSize sourceSize, TargetSize target,
                                                             TargetRegion region) {
  if (sourceSize.width <= 0 || sourceSize.height <= 0) return nullptr;
  if (target.width > kMaxTargetSide || target.height > kMaxTargetSide) return nullptr;
  if (region.width <= 0 || region.height <= 0 || region.left < 0 || region.top < 0 ||
      region.left + region.width > target.width || region.top + region.height > target.height) {
    return nullptr;
  }
  const auto same = [&](const KeptPlan& k) {
    return k.sourceSize == sourceSize && k.target == target && k.region == region;
  };
  {
    const std::lock_guard<std::mutex> hold(KeptPlansLock());
    std::deque<KeptPlan>& kept = KeptPlans();
    const auto found = std::find_if(kept.begin(), kept.end(), same);
    if (found != kept.end()) {
      // Copied before the erase, which destroys the entry and invalidates the iterator. Moving it
      // to the front keeps plans in use away from the end, where entries are dropped.
      KeptPlan hit = *found;
      kept.erase(found);
      kept.push_front(hit);
      return hit.plan;
    }
  }
  try {
    auto taps = std::make_unique<Taps>();
    taps->horizontal = BuildTaps(sourceSize.width, target.width, region.left, region.width);
    taps->vertical = BuildTaps(sourceSize.height, target.height, region.top, region.height);
    std::shared_ptr<const PhotoResampling> plan(new PhotoResampling(sourceSize, region, std::move(taps)));
    const std::lock_guard<std::mutex> hold(KeptPlansLock());
    std::deque<KeptPlan>& kept = KeptPlans();
    if (std::find_if(kept.begin(), kept.end(), same) == kept.end()) {  // else made meanwhile on another thread
      kept.push_front({sourceSize, target, region, plan});
      // Dropping the entry gives up only the list's share of the plan; a caller still drawing with
      // it keeps it alive.
      if (kept.size() > kKeptPlans) kept.pop_back();
    }
    return plan;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Rows are counted from the region's top, not the target's. Tap windows never move backwards from
// one output row to the next, so the first row's start and the last row's end bound them all. The
// end is clipped because padded taps can pass the photo's edge: 4 taps on a 3-row photo end at 3.
PhotoResampling::Rows PhotoResampling::SourceRowsOf(int top, int bottom) const {
  const AxisTaps& vertical = taps_->vertical;
  if (top >= bottom) return {};
  return {vertical.first[size_t(top)],
          std::min(vertical.first[size_t(bottom - 1)] + vertical.tapCount, sourceSize_.height)};
}

// The source's next row must be sourceRow of the photo, at or above the first row needed, since
// rows cannot be read again. The sink covers the whole region although only rows [top, bottom) are
// written, which lets bands share one sink.
bool PhotoResampling::DrawRows(PhotoRowSource& source, int sourceRow, int top, int bottom,
                               const PixelSink& regionSink, const PixelKernels& kernels) const {
  if (top < 0 || bottom > region_.height || top >= bottom || sourceRow < 0) return false;
  if (sourceRow > SourceRowsOf(top, bottom).first) return false;
  if (regionSink.width != region_.width || regionSink.height != region_.height) return false;
  try {
    return Draw(source, sourceRow, top, bottom, regionSink, kernels);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PhotoResampling::Draw(PhotoRowSource& source, int sourceRow, int top, int bottom, const PixelSink& sink,
                           const PixelKernels& kernels) const {
  const AxisTaps& horizontal = taps_->horizontal;
  const AxisTaps& vertical = taps_->vertical;
  const int ringRows = vertical.tapCount;

  // One decoded row, with room past its end for a tap window that reaches beyond the photo.
  std::vector<uint32_t> row(size_t(sourceSize_.width) + size_t(horizontal.tapCount));
  // The horizontally resampled rows the current output row needs, row r in slot r % ringRows.
  std::vector<uint32_t> ring(size_t(ringRows) * size_t(region_.width));
  // Which source row each slot holds, -1 for none. With 4 slots, rows 5 to 8 lie in slots 1, 2, 3
  // and 0; when the window moves on to 6 to 9, row 9 replaces row 5 in slot 1 and the rest are
  // reused.
  std::vector<int> slotRow(size_t(ringRows), -1);
  std::vector<const uint32_t*> pointers(size_t(vertical.tapCount));

  int nextSourceRow = sourceRow;
  for (int y = top; y < bottom; ++y) {
    const int start = vertical.first[size_t(y)];
    const int end = std::min(start + vertical.tapCount, sourceSize_.height);
    for (int r = start; r < end; ++r) {
      const size_t slot = size_t(r % ringRows);
      if (slotRow[slot] == r) continue;
      if (r < nextSourceRow) return false;  // rows are read once, in order; this never happens
      // Rows before the window are still read, as the source only moves forward, but they are not
      // resampled.
      for (; nextSourceRow < r; ++nextSourceRow) {
        if (!source.NextRow(row.data())) return false;  // above the region: not needed
      }
      if (!source.NextRow(row.data())) return false;
      ++nextSourceRow;
      std::fill(row.begin() + sourceSize_.width, row.end(), row[size_t(sourceSize_.width) - 1]);
      kernels.resampleRow(row.data(), horizontal.View(), region_.width, ring.data() + slot * size_t(region_.width));
      slotRow[slot] = r;
    }
    for (int t = 0; t < vertical.tapCount; ++t) {
      // The window passes the last row only when the photo has fewer rows than taps. It then
      // starts at row 0, so the last row is already in the ring and the pointer refers to a filled
      // slot.
      const int r = std::min(start + t, sourceSize_.height - 1);  // past the edge: weight 0
      pointers[size_t(t)] = ring.data() + size_t(r % ringRows) * size_t(region_.width);
    }
    // Both the weights and the sink's row are indexed by the region's row y, whichever band is
    // drawing.
    kernels.resampleColumns(pointers.data(), vertical.weights.data() + size_t(y) * size_t(vertical.tapCount),
                            vertical.tapCount, region_.width, sink.Row(y));
  }
  return true;
}

// The source must start at the photo's row 0; rows above the region are read and dropped on the
// way.
bool ResamplePhotoRows(PhotoRowSource& source, PhotoSize sourceSize, TargetSize target, TargetRegion region,
                       const PixelSink& sink, const PixelKernels& kernels) {
  const auto resampling = PhotoResampling::Plan(sourceSize, target, region);
  if (!resampling) return false;
  return resampling->DrawRows(source, 0, 0, region.height, sink, kernels);
}

// Runs pixels already in memory through the same row-by-row path as a decoder, so both give the
// same result for the same pixels and kernels.
bool ResamplePhotoRegion(const uint32_t* source, PhotoSize sourceSize, size_t sourceStride, TargetSize target,
                         TargetRegion region, const PixelSink& sink, const PixelKernels& kernels) {
  MemoryRowSource rows(source, sourceSize, sourceStride);
  return ResamplePhotoRows(rows, sourceSize, target, region, sink, kernels);
}

}  // namespace page_engine
