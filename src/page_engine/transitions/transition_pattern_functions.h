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

// transition_patterns_edges.cpp
void DrawWipeUp(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> WipeUpChanges(int width, int height, double before, double after, uint32_t seed);
void DrawWipeDown(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                  const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> WipeDownChanges(int width, int height, double before, double after, uint32_t seed);
void DrawWipeRight(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                   const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> WipeRightChanges(int width, int height, double before, double after, uint32_t seed);
void DrawWipeLeft(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                  const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> WipeLeftChanges(int width, int height, double before, double after, uint32_t seed);
void DrawVerticalBlinds(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                        const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> VerticalBlindsChanges(int width, int height, double before, double after, uint32_t seed);
void DrawHorizontalBlinds(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> HorizontalBlindsChanges(int width, int height, double before, double after, uint32_t seed);
void DrawSplitVerticalIn(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                         const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> SplitVerticalInChanges(int width, int height, double before, double after, uint32_t seed);
void DrawSplitVerticalOut(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> SplitVerticalOutChanges(int width, int height, double before, double after, uint32_t seed);
void DrawSplitHorizontalIn(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                           const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> SplitHorizontalInChanges(int width, int height, double before, double after, uint32_t seed);
void DrawSplitHorizontalOut(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> SplitHorizontalOutChanges(int width, int height, double before, double after, uint32_t seed);

// transition_patterns_grid.cpp
void DrawCheckerboardAcross(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CheckerboardAcrossChanges(int width, int height, double before, double after, uint32_t seed);
void DrawCheckerboardDown(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                          const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> CheckerboardDownChanges(int width, int height, double before, double after, uint32_t seed);
void DrawStripsLeftDown(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                        const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> StripsLeftDownChanges(int width, int height, double before, double after, uint32_t seed);
void DrawStripsLeftUp(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                      const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> StripsLeftUpChanges(int width, int height, double before, double after, uint32_t seed);
void DrawStripsRightDown(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                         const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> StripsRightDownChanges(int width, int height, double before, double after, uint32_t seed);
void DrawStripsRightUp(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                       const PixelSink& out, const PixelWriter& write);
std::vector<PixelRect> StripsRightUpChanges(int width, int height, double before, double after, uint32_t seed);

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
