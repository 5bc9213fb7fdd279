#include "page_engine/transitions/transition_dissolve.h"

#include <cmath>

#include "page_engine/transitions/transition_shuffle.h"

namespace page_engine {

namespace {
enum Stream : uint32_t { kColumnOrder = 1, kRowOrder = 2, kRowRotation = 3 };
}

uint32_t RevealedCount(double p, uint32_t count) {
  const double edge = std::ceil(p * double(count));
  if (!(edge > 0)) return 0;
  if (edge >= double(count)) return count;
  return uint32_t(edge);
}

DissolveOrder::DissolveOrder(int width, int height, uint32_t seed)
    : width_(width),
      height_(height),
      columnRank_(SeededPermutation(uint32_t(width), seed, kColumnOrder)),
      rowRank_(SeededPermutation(uint32_t(height), seed, kRowOrder)),
      rotation_(size_t(height)) {
  SeededStream random((uint64_t(seed) << 32) | kRowRotation);
  for (uint32_t& r : rotation_) r = width > 0 ? random.Below(uint32_t(width)) : 0;
}

uint32_t DissolveOrder::Rank(int x, int y) const {
  const uint32_t column = (uint32_t(x) + rotation_[size_t(y)]) % uint32_t(width_);
  return columnRank_[column] * uint32_t(height_) + rowRank_[size_t(y)];
}

void DissolveOrder::Compose(const Frame& from, const Frame& to, double p, const PixelRect& clip, const PixelSink& out,
                            const PixelWriter& write) const {
  const uint32_t w = uint32_t(width_);
  const uint32_t h = uint32_t(height_);
  if (w == 0 || h == 0) return;
  const uint32_t revealed = RevealedCount(p, w * h);
  // rank < revealed  <=>  Q[c] < level, or Q[c] == level and R[y] < partial
  const uint32_t level = revealed / h;
  const uint32_t partial = revealed % h;
  // The column mask twice over, so a row's rotated view is one contiguous slice.
  std::vector<uint32_t> mask(size_t(2) * w);
  uint32_t partialColumn = w;
  for (uint32_t c = 0; c < w; ++c) {
    mask[c] = mask[c + w] = columnRank_[c] < level ? 0xFFFFFFFFu : 0u;
    if (columnRank_[c] == level) partialColumn = c;
  }
  const uint32_t left = uint32_t(clip.left), right = uint32_t(clip.right);
  for (uint32_t y = uint32_t(clip.top); y < uint32_t(clip.bottom); ++y) {
    const uint32_t rotation = rotation_[y];
    uint32_t* row = out.Row(int(y));
    write.Select(from.Row(int(y)) + left, to.Row(int(y)) + left, mask.data() + rotation + left, row + left,
                 int(right - left));
    if (partialColumn < w && rowRank_[y] < partial) {
      const uint32_t x = (partialColumn + w - rotation) % w;
      if (x >= left && x < right) row[x] = to.Row(int(y))[x];
    }
  }
}

bool DissolveOrder::Reveal(const Frame& to, double before, double after, const PixelSink& out) const {
  // Beyond this many column ranks a step is a scattered write of more than a sixteenth of every
  // row's pixels, where a composed row is one streamed pass.
  constexpr uint32_t kMostLevels = 64;
  const uint32_t w = uint32_t(width_);
  const uint32_t h = uint32_t(height_);
  if (w == 0 || h == 0 || !(after >= before)) return false;
  const uint32_t first = RevealedCount(before, w * h), last = RevealedCount(after, w * h);
  if (last <= first) return true;
  // The ranks [first, last) turning new: those of column rank level with a row rank in [low, high).
  const uint32_t firstLevel = first / h, lastLevel = (last - 1) / h;
  if (lastLevel - firstLevel >= kMostLevels) return false;
  struct Level {
    uint32_t column, low, high;
  };
  std::vector<Level> levels;
  levels.reserve(lastLevel - firstLevel + 1);
  for (uint32_t c = 0; c < w; ++c) {
    const uint32_t level = columnRank_[c];
    if (level < firstLevel || level > lastLevel) continue;
    const uint32_t low = level == firstLevel ? first - level * h : 0;
    const uint32_t high = level == lastLevel ? last - level * h : h;
    levels.push_back({c, low, high});
  }
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t rank = rowRank_[y];
    const uint32_t rotation = rotation_[y];
    const uint32_t* source = to.Row(int(y));
    uint32_t* row = out.Row(int(y));
    for (const Level& level : levels) {
      if (rank < level.low || rank >= level.high) continue;
      uint32_t x = level.column + w - rotation;  // the rotated column's place in this row
      if (x >= w) x -= w;
      row[x] = source[x];
    }
  }
  return true;
}

}  // namespace page_engine
