#include "page_engine/compositor_rows.h"

#include <algorithm>
#include <cstring>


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

void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew, Frame& out) {
  const RowSpans spans = RowSpans::FromMask(columnShowsNew);
  for (int y = 0; y < out.height; ++y) spans.Compose(from.Row(y), to.Row(y), out.Row(y), out.width);
}

void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, Frame& out) {
  for (int y = 0; y < out.height; ++y) CopyRow(rowShowsNew[size_t(y)] ? to.Row(y) : from.Row(y), out.Row(y), out.width);
}

}  // namespace page_engine
