// Patterns on a grid of cells: the two checkerboards and the four strips staircases.
#include <vector>

#include "page_engine/compositor_rows.h"
#include "page_engine/transition_pattern_functions.h"
#include "page_engine/transition_patterns.h"

namespace page_engine {

namespace {

// The cell (0..cells-1) holding the centre of pixel i of a length split into `cells` equal parts.
int CellOf(int i, int length, int cells) { return int((2LL * i + 1) * cells / (2LL * length)); }

// Along the filling direction: pixel i's centre, shifted by one square when `shifted`, taken modulo
// two squares and compared with the front at p of two squares; scaled by 2 squares to stay exact.
std::vector<uint8_t> CheckerFill(int length, int squares, bool shifted, double p) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  const long long repeat = 4LL * length;  // two squares, in units of 1 / (2 squares)
  const long long shift = shifted ? 2LL * length : 0;
  const double front = p * double(repeat);
  for (int i = 0; i < length; ++i) mask[size_t(i)] = double(((2LL * i + 1) * squares + shift) % repeat) < front;
  return mask;
}

// The first pixel of every cell, with one more entry (length) at the end.
std::vector<int> CellStarts(int length, int cells) {
  std::vector<int> starts(size_t(cells) + 1, length);
  for (int i = length - 1; i >= 0; --i) starts[size_t(CellOf(i, length, cells))] = i;
  for (int c = cells - 1; c >= 0; --c) {
    if (starts[size_t(c)] > starts[size_t(c) + 1]) starts[size_t(c)] = starts[size_t(c) + 1];  // empty cells
  }
  return starts;
}

void DrawStrips(const Frame& from, const Frame& to, double p, bool fromRight, bool fromBottom, Frame& out) {
  const int k = kStripCells;
  const double front = p * (2 * k - 1);
  const std::vector<int> starts = CellStarts(out.width, k);
  for (int y = 0; y < out.height; ++y) {
    const int cellRow = CellOf(y, out.height, k);
    const int j = fromBottom ? k - 1 - cellRow : cellRow;
    int revealed = 0;  // cells of this row, counted from the starting side, with i + j < front
    while (revealed < k && double(revealed + j) < front) ++revealed;
    if (fromRight) {
      ComposeRowRun(from.Row(y), to.Row(y), out.Row(y), out.width, starts[size_t(k - revealed)], out.width);
    } else {
      ComposeRowRun(from.Row(y), to.Row(y), out.Row(y), out.width, 0, starts[size_t(revealed)]);
    }
  }
}

}  // namespace

void DrawCheckerboardAcross(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  const RowSpans evenRows = RowSpans::FromMask(CheckerFill(out.width, kCheckerColumns, false, p));
  const RowSpans oddRows = RowSpans::FromMask(CheckerFill(out.width, kCheckerColumns, true, p));
  for (int y = 0; y < out.height; ++y) {
    const RowSpans& spans = (CellOf(y, out.height, kCheckerRows) & 1) ? oddRows : evenRows;
    spans.Compose(from.Row(y), to.Row(y), out.Row(y), out.width);
  }
}

void DrawCheckerboardDown(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  const std::vector<uint8_t> evenColumnsFill = CheckerFill(out.height, kCheckerRows, false, p);
  const std::vector<uint8_t> oddColumnsFill = CheckerFill(out.height, kCheckerRows, true, p);
  // A row shows new in the even columns, the odd columns, both or neither: four span sets.
  std::vector<uint8_t> oddColumn(size_t(out.width));
  for (int x = 0; x < out.width; ++x) oddColumn[size_t(x)] = CellOf(x, out.width, kCheckerColumns) & 1;
  RowSpans spans[4];
  for (int combination = 0; combination < 4; ++combination) {
    std::vector<uint8_t> mask(size_t(out.width));
    for (int x = 0; x < out.width; ++x) mask[size_t(x)] = (combination >> oddColumn[size_t(x)]) & 1;
    spans[combination] = RowSpans::FromMask(mask);
  }
  for (int y = 0; y < out.height; ++y) {
    const int combination = (evenColumnsFill[size_t(y)] ? 1 : 0) | (oddColumnsFill[size_t(y)] ? 2 : 0);
    spans[combination].Compose(from.Row(y), to.Row(y), out.Row(y), out.width);
  }
}

void DrawStripsLeftDown(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawStrips(from, to, p, true, false, out);
}

void DrawStripsLeftUp(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawStrips(from, to, p, true, true, out);
}

void DrawStripsRightDown(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawStrips(from, to, p, false, false, out);
}

void DrawStripsRightUp(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  DrawStrips(from, to, p, false, true, out);
}

}  // namespace page_engine
