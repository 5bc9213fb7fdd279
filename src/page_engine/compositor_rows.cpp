/*
 * Builds transition rows by copying stretches of the old and new frames, and reports which areas
 * changed between two masks. Masks hold one byte per column or row; a column mask is turned into
 * switch positions once, then applied to each row inside the clip. Sources and output share the
 * same coordinates, and only pixels inside the given range are written.
 */
#include "page_engine/compositor_rows.h"

#include <algorithm>
#include <cstring>

namespace page_engine {

namespace {

void CopyPixels(const uint32_t* source, uint32_t* out, int begin, int end) {
  // The guard also covers a reversed range, whose negative length would become a huge size_t.
  if (end > begin) std::memcpy(out + begin, source + begin, size_t(end - begin) * sizeof(uint32_t));
}

// The runs [first, last) of indices whose entries differ, in order.
template <typename Run>
void ForEachDifferingRun(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, Run run) {
  // Entries beyond the shorter mask are ignored.
  const int length = int(std::min(before.size(), after.size()));
  for (int i = 0; i < length;) {
    if (before[size_t(i)] == after[size_t(i)]) {
      ++i;
      continue;
    }
    const int first = i;
    while (i < length && before[size_t(i)] != after[size_t(i)]) ++i;
    // Before 0 0 1 1 and after 0 1 0 1 give the single run [1, 3).
    run(first, i);
  }
}

}  // namespace

// Mask 0 1 1 0 gives switches 1 and 3; a mask that starts with new gives a first switch at 0.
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
  return spans;
}

void RowSpans::Compose(const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int begin, int end) const {
  int start = begin;
  bool fromNew = false;
  for (int next : switches_) {
    // The switches ascend, so no later one can matter either.
    if (next >= end) break;
    if (next > start) {
      CopyPixels(fromNew ? newRow : oldRow, out, start, next);
      start = next;
    }
    // Switches left of begin copy nothing but must still flip the source. With switches 1 and 3
    // over [2, 5), the flip at 1 makes column 2 new, and columns 3 and 4 are old.
    fromNew = !fromNew;
  }
  CopyPixels(fromNew ? newRow : oldRow, out, start, end);
}

void ComposeRowRun(const uint32_t* outside, const uint32_t* inside, uint32_t* out, int begin, int end, int runBegin,
                   int runEnd) {
  runBegin = std::clamp(runBegin, begin, end);
  // Clamping against the already clamped runBegin turns a reversed run into an empty one, so the
  // three copies below cover each pixel exactly once.
  runEnd = std::clamp(runEnd, runBegin, end);
  CopyPixels(outside, out, begin, runBegin);
  CopyPixels(inside, out, runBegin, runEnd);
  CopyPixels(outside, out, runEnd, end);
}

void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew,
                      const PixelRect& clip, const PixelSink& out) {
  const RowSpans spans = RowSpans::FromMask(columnShowsNew);
  for (int y = clip.top; y < clip.bottom; ++y) spans.Compose(from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right);
}

void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, const PixelRect& clip,
                   const PixelSink& out) {
  for (int y = clip.top; y < clip.bottom; ++y) {
    CopyPixels(rowShowsNew[size_t(y)] ? to.Row(y) : from.Row(y), out.Row(y), clip.left, clip.right);
  }
}

void AddChangedRows(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width,
                    std::vector<PixelRect>& changes) {
  ForEachDifferingRun(before, after, [&](int first, int last) { changes.push_back({0, first, width, last}); });
}

void AddChangedColumns(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int height,
                       std::vector<PixelRect>& changes) {
  ForEachDifferingRun(before, after, [&](int first, int last) { changes.push_back({first, 0, last, height}); });
}

}  // namespace page_engine
