/*
 * Builds rows out of two frames from masks that say where the new one shows. A column mask is
 * reduced once to switch positions, and for short runs also to a select mask, then applied to each
 * row of the clip; a row mask picks a source for each whole row. The AddChanged functions compare
 * two such masks and turn the differences into rectangles to redraw. Masks are indexed by frame
 * position, not by position within the clip.
 */
#include "page_engine/transitions/compositor_rows.h"

#include <algorithm>

namespace page_engine {

namespace {

constexpr size_t kShortRunPixels = 512;  // 32 cache lines

// The runs [first, last) of indices whose entries differ, in order.
template <typename Run>
void ForEachDifferingRun(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, Run run) {
  const int length = int(std::min(before.size(), after.size()));
  for (int i = 0; i < length;) {
    if (before[size_t(i)] == after[size_t(i)]) {
      ++i;
      continue;
    }
    // Entries 0 0 0 1 against 0 1 1 1 give the single run [1, 3).
    const int first = i;
    while (i < length && before[size_t(i)] != after[size_t(i)]) ++i;
    run(first, i);
  }
}

}  // namespace

// The row is taken to start old, so a mask beginning with new gets a switch at 0: 1 1 0 0 1
// becomes 0, 2, 4. The last run needs no closing switch.
RowSpans RowSpans::FromMask(const std::vector<uint8_t>& showsNew) {
  RowSpans spans;
  bool current = false;
  for (size_t x = 0; x < showsNew.size(); ++x) {
    const bool wanted = showsNew[x] != 0;
    if (wanted != current) {
      spans.switches_.push_back(int(x));
      current = wanted;
    }
  }
  // n switches make n + 1 runs, counting an empty first one. At 1920 columns, three switches build
  // the mask (1920 < 2048) and two don't (1920 >= 1536).
  if (!showsNew.empty() && showsNew.size() < kShortRunPixels * (spans.switches_.size() + 1)) {
    spans.mask_.resize(showsNew.size());
    for (size_t x = 0; x < showsNew.size(); ++x) spans.mask_[x] = showsNew[x] ? 0xFFFFFFFFu : 0u;
  }
  return spans;
}

void RowSpans::Compose(const PixelWriter& write, const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out,
                       int begin, int end) const {
  if (write.Streaming() && !mask_.empty()) {
    // Select works from the pointers it is given, so all four are moved to `begin`; Switched takes
    // whole rows and frame columns.
    if (end > begin) write.Select(oldRow + begin, newRow + begin, mask_.data() + begin, out + begin, end - begin);
  } else {
    write.Switched(oldRow, newRow, out, begin, end, switches_);
  }
}

void ComposeRowRun(const PixelWriter& write, const uint32_t* outside, const uint32_t* inside, uint32_t* out, int begin,
                   int end, int runBegin, int runEnd) {
  // A run that ends before it begins becomes empty, which keeps the switches in ascending order:
  // 40 and 10 become 40 and 40.
  runEnd = std::max(runBegin, runEnd);
  const int switches[] = {runBegin, runEnd};
  write.Switched(outside, inside, out, begin, end, switches);
}

void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew,
                      const PixelRect& clip, const PixelSink& out, const PixelWriter& write) {
  const RowSpans spans = RowSpans::FromMask(columnShowsNew);
  for (int y = clip.top; y < clip.bottom; ++y) {
    spans.Compose(write, from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right);
  }
}

void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write) {
  for (int y = clip.top; y < clip.bottom; ++y) {
    write.Copy(rowShowsNew[size_t(y)] ? to.Row(y) : from.Row(y), out.Row(y), clip.left, clip.right);
  }
}

void AddChangedRows(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width,
                    std::vector<PixelRect>& changes) {
  // `last` is exclusive, as are a rectangle's right and bottom, so it goes in unchanged.
  ForEachDifferingRun(before, after, [&](int first, int last) { changes.push_back({0, first, width, last}); });
}

void AddChangedColumns(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int height,
                       std::vector<PixelRect>& changes) {
  ForEachDifferingRun(before, after, [&](int first, int last) { changes.push_back({first, 0, last, height}); });
}

}  // namespace page_engine
