// Patterns whose edge is a straight line or a set of bands: wipes, splits and blinds. Each is a
// mask along one axis: of whole rows or of columns that are the same in every row.
#include <cmath>
#include <vector>

#include "page_engine/transitions/compositor_rows.h"
#include "page_engine/transitions/transition_pattern_functions.h"
#include "page_engine/transitions/transition_patterns.h"

namespace page_engine {

namespace {

template <typename Shows>
std::vector<uint8_t> MaskOf(int length, Shows shows) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) mask[size_t(i)] = shows(Centre(i));
  return mask;
}

}  // namespace

std::vector<uint8_t> FromFarEnd(int length, double p) {
  return MaskOf(length, [&](double c) { return c >= (1 - p) * length; });
}

std::vector<uint8_t> FromNearEnd(int length, double p) {
  return MaskOf(length, [&](double c) { return c < p * length; });
}

std::vector<uint8_t> FromBothEnds(int length, double p) {
  const double half = length / 2.0;
  return MaskOf(length, [&](double c) { return std::abs(c - half) >= (1 - p) * half; });
}

std::vector<uint8_t> FromTheMiddle(int length, double p) {
  const double half = length / 2.0;
  return MaskOf(length, [&](double c) { return std::abs(c - half) < p * half; });
}

// (centre of i) mod (length / bands) < p (length / bands), scaled by 2 bands to stay in integers.
std::vector<uint8_t> Bands(int length, double p) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  const long long period = 2LL * length;
  const double edge = p * double(period);
  for (int i = 0; i < length; ++i) mask[size_t(i)] = double((2LL * i + 1) * kBlindBands % period) < edge;
  return mask;
}

void DrawAlongAxis(Axis axis, AxisMask mask, const Frame& from, const Frame& to, double p, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write) {
  if (axis == Axis::Rows) {
    ComposeByRows(from, to, mask(out.height, p), clip, out, write);
  } else {
    ComposeByColumns(from, to, mask(out.width, p), clip, out, write);
  }
}

std::vector<PixelRect> AxisChanges(Axis axis, AxisMask mask, int width, int height, double before, double after) {
  std::vector<PixelRect> changes;
  if (axis == Axis::Rows) {
    AddChangedRows(mask(height, before), mask(height, after), width, changes);
  } else {
    AddChangedColumns(mask(width, before), mask(width, after), height, changes);
  }
  return changes;
}

}  // namespace page_engine
