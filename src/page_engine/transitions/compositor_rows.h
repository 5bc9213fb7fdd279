#pragma once
// Row building blocks of the reveal patterns: whole rows and spans copied from one frame or the
// other (the patterns whose new pixels do not form spans use the select kernel of
// pixel_kernels.h), each limited to the columns [begin, end) of a clip rectangle so that a frame
// can be redrawn in parts.
#include <cstdint>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/pixels/pixel_writer.h"

namespace page_engine {

// The columns of one row where the new frame shows, as the positions where the source switches:
// [0, t0) old, [t0, t1) new, [t1, t2) old, and so on up to the row's end.
class RowSpans {
 public:
  RowSpans() = default;

  // Columns x with showsNew[x] != 0.
  static RowSpans FromMask(const std::vector<uint8_t>& showsNew);

  // The columns [begin, end) of the row.
  void Compose(const PixelWriter& write, const uint32_t* oldRow, const uint32_t* newRow, uint32_t* out, int begin,
               int end) const;

 private:
  std::vector<int> switches_;
  // Where the runs average under kShortRunPixels, a select mask of the row (one entry a column):
  // streaming, many short runs cost more in waits for each run's first lines than reading both
  // rows whole.
  std::vector<uint32_t> mask_;
};

// The columns [begin, end) of a row made of `inside` over [runBegin, runEnd) and `outside` elsewhere.
void ComposeRowRun(const PixelWriter& write, const uint32_t* outside, const uint32_t* inside, uint32_t* out, int begin,
                   int end, int runBegin, int runEnd);

// The part `clip` of frames whose new part is the same in every row (`columnShowsNew`, one entry a
// column) or made of whole rows (`rowShowsNew`, one entry a row). `clip` lies within `out`.
void ComposeByColumns(const Frame& from, const Frame& to, const std::vector<uint8_t>& columnShowsNew,
                      const PixelRect& clip, const PixelSink& out, const PixelWriter& write);
void ComposeByRows(const Frame& from, const Frame& to, const std::vector<uint8_t>& rowShowsNew, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write);

// The runs of entries that differ between `before` and `after` (the same length), as rectangles
// of whole rows `width` wide, or of whole columns `height` high, appended to `changes`.
void AddChangedRows(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width,
                    std::vector<PixelRect>& changes);
void AddChangedColumns(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int height,
                       std::vector<PixelRect>& changes);

}  // namespace page_engine
