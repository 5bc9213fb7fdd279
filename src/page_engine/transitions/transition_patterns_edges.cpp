// Patterns whose edge is a straight line or a set of bands: wipes, splits and blinds. Each is a
// mask along one axis: of whole rows or of columns that are the same in every row.
#include <cmath>
#include <vector>

#include "page_engine/transitions/compositor_rows.h"
#include "page_engine/transitions/transition_pattern_functions.h"
#include "page_engine/transitions/transition_patterns.h"

namespace page_engine {

namespace {

// Which of `length` rows or columns show the new frame at p.
using AxisMask = std::vector<uint8_t> (*)(int length, double p);

template <typename Shows>
std::vector<uint8_t> MaskOf(int length, Shows shows) {
  std::vector<uint8_t> mask(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) mask[size_t(i)] = shows(Centre(i));
  return mask;
}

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

void DrawRows(AxisMask mask, const Frame& from, const Frame& to, double p, const PixelRect& clip, const PixelSink& out,
              const PixelWriter& write) {
  ComposeByRows(from, to, mask(out.height, p), clip, out, write);
}

void DrawColumns(AxisMask mask, const Frame& from, const Frame& to, double p, const PixelRect& clip,
                 const PixelSink& out, const PixelWriter& write) {
  ComposeByColumns(from, to, mask(out.width, p), clip, out, write);
}

std::vector<PixelRect> RowChanges(AxisMask mask, int width, int height, double before, double after) {
  std::vector<PixelRect> changes;
  AddChangedRows(mask(height, before), mask(height, after), width, changes);
  return changes;
}

std::vector<PixelRect> ColumnChanges(AxisMask mask, int width, int height, double before, double after) {
  std::vector<PixelRect> changes;
  AddChangedColumns(mask(width, before), mask(width, after), height, changes);
  return changes;
}

}  // namespace

void DrawWipeUp(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                const PixelWriter& write) {
  DrawRows(FromFarEnd, from, to, p, clip, out, write);
}
std::vector<PixelRect> WipeUpChanges(int width, int height, double before, double after, uint32_t) {
  return RowChanges(FromFarEnd, width, height, before, after);
}

void DrawWipeDown(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                  const PixelWriter& write) {
  DrawRows(FromNearEnd, from, to, p, clip, out, write);
}
std::vector<PixelRect> WipeDownChanges(int width, int height, double before, double after, uint32_t) {
  return RowChanges(FromNearEnd, width, height, before, after);
}

void DrawWipeRight(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                   const PixelWriter& write) {
  DrawColumns(FromNearEnd, from, to, p, clip, out, write);
}
std::vector<PixelRect> WipeRightChanges(int width, int height, double before, double after, uint32_t) {
  return ColumnChanges(FromNearEnd, width, height, before, after);
}

void DrawWipeLeft(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip, const PixelSink& out,
                  const PixelWriter& write) {
  DrawColumns(FromFarEnd, from, to, p, clip, out, write);
}
std::vector<PixelRect> WipeLeftChanges(int width, int height, double before, double after, uint32_t) {
  return ColumnChanges(FromFarEnd, width, height, before, after);
}

void DrawVerticalBlinds(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                        const PixelSink& out, const PixelWriter& write) {
  DrawColumns(Bands, from, to, p, clip, out, write);
}
std::vector<PixelRect> VerticalBlindsChanges(int width, int height, double before, double after, uint32_t) {
  return ColumnChanges(Bands, width, height, before, after);
}

void DrawHorizontalBlinds(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write) {
  DrawRows(Bands, from, to, p, clip, out, write);
}
std::vector<PixelRect> HorizontalBlindsChanges(int width, int height, double before, double after, uint32_t) {
  return RowChanges(Bands, width, height, before, after);
}

void DrawSplitVerticalIn(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                         const PixelSink& out, const PixelWriter& write) {
  DrawColumns(FromBothEnds, from, to, p, clip, out, write);
}
std::vector<PixelRect> SplitVerticalInChanges(int width, int height, double before, double after, uint32_t) {
  return ColumnChanges(FromBothEnds, width, height, before, after);
}

void DrawSplitVerticalOut(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write) {
  DrawColumns(FromTheMiddle, from, to, p, clip, out, write);
}
std::vector<PixelRect> SplitVerticalOutChanges(int width, int height, double before, double after, uint32_t) {
  return ColumnChanges(FromTheMiddle, width, height, before, after);
}

void DrawSplitHorizontalIn(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                           const PixelSink& out, const PixelWriter& write) {
  DrawRows(FromBothEnds, from, to, p, clip, out, write);
}
std::vector<PixelRect> SplitHorizontalInChanges(int width, int height, double before, double after, uint32_t) {
  return RowChanges(FromBothEnds, width, height, before, after);
}

void DrawSplitHorizontalOut(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write) {
  DrawRows(FromTheMiddle, from, to, p, clip, out, write);
}
std::vector<PixelRect> SplitHorizontalOutChanges(int width, int height, double before, double after, uint32_t) {
  return RowChanges(FromTheMiddle, width, height, before, after);
}

}  // namespace page_engine
