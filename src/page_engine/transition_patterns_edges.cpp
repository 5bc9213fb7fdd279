// Patterns whose edge is a straight line or a set of bands: wipes, splits and blinds.
#include <cmath>
#include <vector>

#include "page_engine/compositor_rows.h"
#include "page_engine/transition_pattern_functions.h"
#include "page_engine/transition_patterns.h"

namespace page_engine {

namespace {

// (centre of i) mod (length / bands) < p (length / bands), scaled by 2 bands to stay in integers.
std::vector<uint8_t> BandMask(int length, int bands, double p) {
  // With length 8, 2 bands and `p` 0.5 the period is 16 and the edge 8. The remainders run 2, 6,
  // 10, 14 and repeat, so the mask is 1, 1, 0, 0, 1, 1, 0, 0.
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  const long long period = 2LL * length;
  const double edge = p * double(period);
  // Remainders stay below the period, so the strict comparison marks nothing at `p` 0 and
  // everything at `p` 1. A length of zero skips the loop, and with it a modulo by zero.
  for (int i = 0; i < length; ++i) mask[size_t(i)] = double((2LL * i + 1) * bands % period) < edge;
  return mask;
}

}  // namespace

// The edge climbs from the bottom: with 10 rows and `p` 0.3 it stands at 7, and rows 7, 8 and 9,
// with centres from 7.5 up, show the new frame.
void DrawWipeUp(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> rows(size_t(out.height));
  for (int y = 0; y < out.height; ++y) rows[size_t(y)] = Centre(y) >= (1 - p) * out.height;
  ComposeByRows(from, to, rows, out);
}

void DrawWipeDown(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> rows(size_t(out.height));
  for (int y = 0; y < out.height; ++y) rows[size_t(y)] = Centre(y) < p * out.height;
  ComposeByRows(from, to, rows, out);
}

void DrawWipeRight(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> columns(size_t(out.width));
  for (int x = 0; x < out.width; ++x) columns[size_t(x)] = Centre(x) < p * out.width;
  ComposeByColumns(from, to, columns, out);
}

// Mirrors DrawWipeRight by measuring from the far side, so the last column is the first to change.
void DrawWipeLeft(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> columns(size_t(out.width));
  for (int x = 0; x < out.width; ++x) columns[size_t(x)] = Centre(x) >= (1 - p) * out.width;
  ComposeByColumns(from, to, columns, out);
}

void DrawVerticalBlinds(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  ComposeByColumns(from, to, BandMask(out.width, kBlindBands, p), out);
}

void DrawHorizontalBlinds(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  ComposeByRows(from, to, BandMask(out.height, kBlindBands, p), out);
}

// Distance from the middle decides, which moves both edges with one test. With 10 columns and `p`
// 0.4 the limit is 3, so columns 0, 1, 8 and 9 are new.
void DrawSplitVerticalIn(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> columns(size_t(out.width));
  const double half = out.width / 2.0;
  for (int x = 0; x < out.width; ++x) columns[size_t(x)] = std::abs(Centre(x) - half) >= (1 - p) * half;
  ComposeByColumns(from, to, columns, out);
}

// The same distance with the test turned round: 10 columns at `p` 0.4 give a limit of 2, and
// columns 3 to 6 are new. With an odd width the middle column has distance 0 and appears as soon
// as `p` exceeds 0.
void DrawSplitVerticalOut(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> columns(size_t(out.width));
  const double half = out.width / 2.0;
  for (int x = 0; x < out.width; ++x) columns[size_t(x)] = std::abs(Centre(x) - half) < p * half;
  ComposeByColumns(from, to, columns, out);
}

void DrawSplitHorizontalIn(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> rows(size_t(out.height));
  const double half = out.height / 2.0;
  for (int y = 0; y < out.height; ++y) rows[size_t(y)] = std::abs(Centre(y) - half) >= (1 - p) * half;
  ComposeByRows(from, to, rows, out);
}

// The strict comparison keeps the middle row of an odd height hidden at `p` 0, where the limit is
// 0 as well.
void DrawSplitHorizontalOut(const Frame& from, const Frame& to, double p, uint32_t, Frame& out) {
  std::vector<uint8_t> rows(size_t(out.height));
  const double half = out.height / 2.0;
  for (int y = 0; y < out.height; ++y) rows[size_t(y)] = std::abs(Centre(y) - half) < p * half;
  ComposeByRows(from, to, rows, out);
}

}  // namespace page_engine
