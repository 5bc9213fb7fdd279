/*
 * Writes spans of pixel rows by copying, switching between two rows, masking or blending, through
 * a kernel table taken at construction. The constructor also compares the clip's area with a
 * cache-based limit and so fixes, for the writer's lifetime, whether stores go through the cache
 * or stream past it. Streamed stores are fenced only in the destructor, so other threads should be
 * handed the pixels after the writer is gone.
 */
#include "page_engine/pixels/pixel_writer.h"

#include <algorithm>

#include "page_engine/pixels/cache_size.h"

namespace page_engine {

namespace {

constexpr int kLinePixels = int(kCacheLinePixels);

// How far pixel `at` lies into its cache line, in pixels.
int IntoLine(const uint32_t* at) { return int((reinterpret_cast<uintptr_t>(at) % kCacheLineBytes) / sizeof(uint32_t)); }

}  // namespace

size_t StreamedClipPixels() {
  constexpr size_t kFramesTouched = 3, kPixelBytes = sizeof(uint32_t);
  constexpr size_t kWithoutCacheSize = size_t(1) << 20;
  // Worked out on the first call and then kept. A cache of 12 MiB gives 12582912 / (3 * 4) =
  // 1048576 pixels, the same as the fallback.
  static const size_t pixels =
      LastLevelCacheBytes() > 0 ? LastLevelCacheBytes() / (kFramesTouched * kPixelBytes) : kWithoutCacheSize;
  return pixels;
}

PixelWriter::PixelWriter(const PixelRect& clip)
    : kernels_(BestPixelKernels()), streaming_(clip.Area() > StreamedClipPixels()) {}

PixelWriter::~PixelWriter() {
  if (streaming_) kernels_.streamFence();
}

void PixelWriter::Copy(const uint32_t* source, uint32_t* out, int begin, int end) const {
  // Empty and reversed spans are accepted, which Switched relies on when a run has no pixels.
  if (end <= begin) return;
  if (streaming_) {
    kernels_.streamCopy(source + begin, out + begin, size_t(end - begin));
  } else {
    kernels_.copy(source + begin, out + begin, size_t(end - begin));
  }
}

void PixelWriter::Switched(const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int begin, int end,
                           std::span<const int> switches) const {
  // switches must be ascending. The row starts as old and every switch flips the source, so those
  // at or before begin only settle the starting state.
  size_t next = 0;
  bool fromNew = false;
  while (next < switches.size() && switches[next] <= begin) {
    fromNew = !fromNew;
    ++next;
  }
  int x = begin;
  if (!streaming_) {
    for (; next < switches.size() && switches[next] < end; ++next) {
      Copy(fromNew ? newRow : oldRow, out, x, switches[next]);
      x = switches[next];
      fromNew = !fromNew;
    }
    Copy(fromNew ? newRow : oldRow, out, x, end);
    return;
  }
  while (next < switches.size() && switches[next] < end) {
    const int at = switches[next];
    // The start of the cache line of out that holds the switch; it may lie before x.
    const int lineStart = at - IntoLine(out + at);
    if (lineStart == at) {  // on a line boundary: the runs on either side stream as they are
      Copy(fromNew ? newRow : oldRow, out, x, at);
      x = at;
      fromNew = !fromNew;
      ++next;
      continue;
    }
    // Ends the run on a line boundary, so that its last line is not left to the plain tail copy.
    // If lineStart is not beyond x, nothing is copied.
    Copy(fromNew ? newRow : oldRow, out, x, lineStart);
    // The line holding the switch (and any others in it), picked pixel by pixel.
    const int mixBegin = std::max(x, lineStart);
    const int mixEnd = std::min(end, lineStart + kLinePixels);
    uint32_t mask[kLinePixels];
    for (int i = mixBegin; i < mixEnd; ++i) {
      // Several switches may fall in one line, and two at the same position cancel out.
      while (next < switches.size() && switches[next] <= i) {
        fromNew = !fromNew;
        ++next;
      }
      mask[i - mixBegin] = fromNew ? 0xFFFFFFFFu : 0u;
    }
    kernels_.streamSelect(oldRow + mixBegin, newRow + mixBegin, mask, out + mixBegin, mixEnd - mixBegin);
    // Continues after the mixed line with next and fromNew already brought up to date by the mask
    // loop.
    x = mixEnd;
  }
  Copy(fromNew ? newRow : oldRow, out, x, end);
}

void PixelWriter::Select(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out,
                         int width) const {
  (streaming_ ? kernels_.streamSelect : kernels_.select)(oldRow, newRow, mask, out, width);
}

void PixelWriter::Blend(const uint32_t* from, const uint32_t* to, uint32_t* out, size_t count, int weight) const {
  (streaming_ ? kernels_.streamBlend : kernels_.blend)(from, to, out, count, weight);
}

}  // namespace page_engine
