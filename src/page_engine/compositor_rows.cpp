#include "page_engine/compositor_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace page_engine {

void CopyRow(const uint32_t* source, uint32_t* out, int width) {
  std::memcpy(out, source, size_t(width) * sizeof(uint32_t));
}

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

void RowSpans::Compose(const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int width) const {
  int start = 0;
  bool fromNew = false;
  for (int next : switches_) {
    if (next > start) std::memcpy(out + start, (fromNew ? newRow : oldRow) + start, size_t(next - start) * 4);
    start = next;
    fromNew = !fromNew;
  }
  if (width > start) std::memcpy(out + start, (fromNew ? newRow : oldRow) + start, size_t(width - start) * 4);
}

void ComposeRowRun(const uint32_t* outside, const uint32_t* inside, uint32_t* out, int width, int begin, int end) {
  begin = std::clamp(begin, 0, width);
  end = std::clamp(end, begin, width);
  std::memcpy(out, outside, size_t(begin) * 4);
  std::memcpy(out + begin, inside + begin, size_t(end - begin) * 4);
  std::memcpy(out + end, outside + end, size_t(width - end) * 4);
}

void SelectRow(const uint32_t* oldRow, const uint32_t* newRow, const uint32_t* mask, uint32_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= width; x += 4) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + x));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldRow + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(newRow + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a)));
  }
#endif
  for (; x < width; ++x) out[x] = (newRow[x] & mask[x]) | (oldRow[x] & ~mask[x]);
}

void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew, Frame& out) {
  const RowSpans spans = RowSpans::FromMask(columnShowsNew);
  for (int y = 0; y < out.height; ++y) spans.Compose(from.Row(y), to.Row(y), out.Row(y), out.width);
}

void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, Frame& out) {
  for (int y = 0; y < out.height; ++y) CopyRow(rowShowsNew[size_t(y)] ? to.Row(y) : from.Row(y), out.Row(y), out.width);
}

}  // namespace page_engine
