// Patterns on a grid of cells: the two checkerboards and the four strips staircases.
#include <utility>
#include <vector>

#include "page_engine/transitions/compositor_rows.h"
#include "page_engine/transitions/transition_pattern_functions.h"
#include "page_engine/transitions/transition_patterns.h"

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

// How many cells of cell row `cellRow`, counted from the starting side, have i + j < p (2k - 1).
int RevealedCells(int cellRow, bool fromBottom, double p) {
  const int k = kStripCells;
  const double front = p * (2 * k - 1);
  const int j = fromBottom ? k - 1 - cellRow : cellRow;
  int revealed = 0;
  while (revealed < k && double(revealed + j) < front) ++revealed;
  return revealed;
}

// The columns [begin, end) of the revealed cells of a row.
std::pair<int, int> RevealedColumns(const std::vector<int>& starts, int width, int revealed, bool fromRight) {
  if (fromRight) return {starts[size_t(kStripCells - revealed)], width};
  return {0, starts[size_t(revealed)]};
}

}  // namespace

void DrawStrips(StripsStart start, const Frame& from, const Frame& to, double p, const PixelRect& clip,
                const PixelSink& out, const PixelWriter& write) {
  const bool fromRight = FromRight(start), fromBottom = FromBottom(start);
  const std::vector<int> starts = CellStarts(out.width, kStripCells);
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int revealed = RevealedCells(CellOf(y, out.height, kStripCells), fromBottom, p);
    const auto [begin, end] = RevealedColumns(starts, out.width, revealed, fromRight);
    ComposeRowRun(write, from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right, begin, end);
  }
}

// Per cell row, the cells revealed between the two steps.
std::vector<PixelRect> StripsChanges(StripsStart start, int width, int height, double before, double after) {
  const bool fromRight = FromRight(start), fromBottom = FromBottom(start);
  const std::vector<int> columnStarts = CellStarts(width, kStripCells);
  const std::vector<int> rowStarts = CellStarts(height, kStripCells);
  std::vector<PixelRect> changes;
  for (int cellRow = 0; cellRow < kStripCells; ++cellRow) {
    const auto [oldBegin, oldEnd] =
        RevealedColumns(columnStarts, width, RevealedCells(cellRow, fromBottom, before), fromRight);
    const auto [newBegin, newEnd] =
        RevealedColumns(columnStarts, width, RevealedCells(cellRow, fromBottom, after), fromRight);
    // The revealed run only grows, from its starting side.
    const PixelRect change =
        fromRight ? PixelRect{newBegin, rowStarts[size_t(cellRow)], oldBegin, rowStarts[size_t(cellRow) + 1]}
                  : PixelRect{oldEnd, rowStarts[size_t(cellRow)], newEnd, rowStarts[size_t(cellRow) + 1]};
    if (!change.Empty()) changes.push_back(change);
  }
  return changes;
}

namespace {

// The fill of the even and the odd squares along the filling direction, side by side in one entry.
std::vector<uint8_t> CheckerFills(int length, int squares, double p) {
  std::vector<uint8_t> fills = CheckerFill(length, squares, false, p);
  const std::vector<uint8_t> odd = CheckerFill(length, squares, true, p);
  for (size_t i = 0; i < fills.size(); ++i) fills[i] = uint8_t(fills[i] | odd[i] << 1);
  return fills;
}

}  // namespace

void DrawCheckerboardAcross(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write) {
  const RowSpans evenRows = RowSpans::FromMask(CheckerFill(out.width, kCheckerColumns, false, p));
  const RowSpans oddRows = RowSpans::FromMask(CheckerFill(out.width, kCheckerColumns, true, p));
  for (int y = clip.top; y < clip.bottom; ++y) {
    const RowSpans& spans = (CellOf(y, out.height, kCheckerRows) & 1) ? oddRows : evenRows;
    spans.Compose(write, from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right);
  }
}
// The columns whose fill moved, in either kind of square row, over the whole height.
std::vector<PixelRect> CheckerboardAcrossChanges(int width, int height, double before, double after, uint32_t) {
  std::vector<PixelRect> changes;
  AddChangedColumns(CheckerFills(width, kCheckerColumns, before), CheckerFills(width, kCheckerColumns, after), height,
                    changes);
  return changes;
}

void DrawCheckerboardDown(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write) {
  const std::vector<uint8_t> fills = CheckerFills(out.height, kCheckerRows, p);
  // A row shows new in the even columns, the odd columns, both or neither: four span sets.
  std::vector<uint8_t> oddColumn(size_t(out.width));
  for (int x = 0; x < out.width; ++x) oddColumn[size_t(x)] = CellOf(x, out.width, kCheckerColumns) & 1;
  RowSpans spans[4];
  for (int combination = 0; combination < 4; ++combination) {
    std::vector<uint8_t> mask(size_t(out.width));
    for (int x = 0; x < out.width; ++x) mask[size_t(x)] = (combination >> oddColumn[size_t(x)]) & 1;
    spans[combination] = RowSpans::FromMask(mask);
  }
  for (int y = clip.top; y < clip.bottom; ++y) {
    spans[fills[size_t(y)]].Compose(write, from.Row(y), to.Row(y), out.Row(y), clip.left, clip.right);
  }
}
// The rows whose fill moved, in either kind of square column, over the whole width.
std::vector<PixelRect> CheckerboardDownChanges(int width, int height, double before, double after, uint32_t) {
  std::vector<PixelRect> changes;
  AddChangedRows(CheckerFills(height, kCheckerRows, before), CheckerFills(height, kCheckerRows, after), width, changes);
  return changes;
}

}  // namespace page_engine
