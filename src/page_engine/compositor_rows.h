#pragma once
// Row building blocks of the reveal patterns: whole rows and spans copied with memcpy (the
// patterns whose new pixels do not form spans use the select kernel of pixel_kernels.h).
#include <cstdint>
#include <vector>

#include "page_engine/frame.h"

namespace page_engine {

// Copies `width` pixels.
void CopyRow(const uint32_t* source, uint32_t* out, int width);

// The columns of one row where the new frame shows, as the positions where the source switches:
// [0, t0) old, [t0, t1) new, [t1, t2) old, and so on up to the row's end.
class RowSpans {
 public:
  RowSpans() = default;

  // Columns x with showsNew[x] != 0.
  static RowSpans FromMask(const std::vector<uint8_t>& showsNew);

  void Compose(const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int width) const;

 private:
  std::vector<int> switches_;
};

// One row made of `inside` over [begin, end) (clamped to the row) and `outside` elsewhere.
void ComposeRowRun(const uint32_t* outside, const uint32_t* inside, uint32_t* out, int width, int begin, int end);

// Whole frames whose new part is the same in every row (`columnShowsNew`, one entry a column) or
// made of whole rows (`rowShowsNew`, one entry a row). `out` is sized like `from`.
void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew, Frame& out);
void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, Frame& out);

}  // namespace page_engine
