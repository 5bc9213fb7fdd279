#pragma once
// The pattern functions behind the table of transition_patterns.cpp, one group a source file.
#include <cstdint>
#include <vector>

#include "page_engine/frame.h"
#include "page_engine/transitions/compositor_rows.h"

namespace page_engine {

// The centre of pixel i along an axis: every pattern decides a pixel by where its centre lies.
constexpr double Centre(int i) { return i + 0.5; }

// transition_patterns_shapes.cpp
void DrawBoxIn(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip, const PixelSink& out,
               const PixelWriter& write);
std::vector<PixelRect> BoxInChanges(int width, int height, double before, double after, uint32_t seed);
void DrawBoxOut(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> BoxOutChanges(int width, int height, double before, double after, uint32_t seed);
void DrawCircleIn(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                  const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CircleInChanges(int width, int height, double before, double after, uint32_t seed);
void DrawCircleOut(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CircleOutChanges(int width, int height, double before, double after, uint32_t seed);

// transition_patterns_edges.cpp: wipes, splits and blinds, each a mask along one axis, of whole
// rows or of columns that are the same in every row.
enum class Axis { Rows, Columns };
// Which of `length` rows or columns show the new frame at p.
using AxisMask = std::vector<uint8_t> (*)(int length, double p);
std::vector<uint8_t> FromFarEnd(int length, double p);     // wipe up, wipe left
std::vector<uint8_t> FromNearEnd(int length, double p);    // wipe down, wipe right
std::vector<uint8_t> FromBothEnds(int length, double p);   // split in
std::vector<uint8_t> FromTheMiddle(int length, double p);  // split out
std::vector<uint8_t> Bands(int length, double p);          // blinds
void DrawAlongAxis(Axis axis, AxisMask mask, const Frame& from, const Frame& to, double p, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> AxisChanges(Axis axis, AxisMask mask, int width, int height, double before, double after);

// The table's two functions for the pattern of `mask` along `axis`.
template <Axis axis, AxisMask mask>
void DrawAxisPattern(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                     const PixelSink& out, const PixelWriter& write) {
  DrawAlongAxis(axis, mask, from, to, p, clip, out, write);
}
template <Axis axis, AxisMask mask>
std::vector<PixelRect> AxisPatternChanges(int width, int height, double before, double after, uint32_t) {
  return AxisChanges(axis, mask, width, height, before, after);
}

// transition_patterns_grid.cpp
void DrawCheckerboardAcross(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CheckerboardAcrossChanges(int width, int height, double before, double after, uint32_t seed);
void DrawCheckerboardDown(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CheckerboardDownChanges(int width, int height, double before, double after, uint32_t seed);
// The four strips staircases, by the corner their cells start from.
enum class StripsStart { TopRight, BottomRight, TopLeft, BottomLeft };
constexpr bool FromRight(StripsStart start) {
  return start == StripsStart::TopRight || start == StripsStart::BottomRight;
}
constexpr bool FromBottom(StripsStart start) {
  return start == StripsStart::BottomRight || start == StripsStart::BottomLeft;
}
void DrawStrips(StripsStart start, const Frame& from, const Frame& to, double p, const PixelRect& clip,
                const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> StripsChanges(StripsStart start, int width, int height, double before, double after);

template <StripsStart start>
void DrawStripsPattern(const Frame& from, const Frame& to, double p, uint32_t, const PixelRect& clip,
                       const PixelSink& out, const PixelWriter& write) {
  DrawStrips(start, from, to, p, clip, out, write);
}
template <StripsStart start>
std::vector<PixelRect> StripsPatternChanges(int width, int height, double before, double after, uint32_t) {
  return StripsChanges(start, width, height, before, after);
}

// transition_patterns_random.cpp
void DrawRandomDissolve(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                        const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> RandomDissolveChanges(int width, int height, double before, double after, uint32_t seed);
bool RevealRandomDissolve(const Frame& to, double before, double after, uint32_t seed, const PixelSink& out);
void DrawRandomBarsHorizontal(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                              const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> RandomBarsHorizontalChanges(int width, int height, double before, double after, uint32_t seed);
void DrawRandomBarsVertical(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> RandomBarsVerticalChanges(int width, int height, double before, double after, uint32_t seed);

}  // namespace page_engine
