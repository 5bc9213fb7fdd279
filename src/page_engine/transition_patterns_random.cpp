// Patterns revealing pixels, rows or columns in a seeded random order.
#include <vector>

#include "page_engine/compositor_rows.h"
#include "page_engine/pixel_kernels.h"
#include "page_engine/transition_pattern_functions.h"
#include "page_engine/transition_dissolve.h"
#include "page_engine/transition_shuffle.h"

namespace page_engine {

namespace {

constexpr uint32_t kBarOrder = 4;  // a stream of the seed apart from the dissolve's

// Gives each row or column a rank and shows those ranked below the revealed count: with a count of
// 3, the bars ranked 0, 1 and 2 are new. The ranks come from the size and the seed, not from `p`,
// so the seed must stay the same through a transition or the bars would jump about.
void DrawBars(const Frame& from, const Frame& to, double p, uint32_t seed, bool rows, Frame& out) {
  const uint32_t count = uint32_t(rows ? out.height : out.width);
  const std::vector<uint32_t> rank = SeededPermutation(count, seed, kBarOrder);
  const uint32_t revealed = RevealedCount(p, count);
  if (rows) {
    std::vector<uint8_t> showsNew(count);
    for (uint32_t y = 0; y < count; ++y) showsNew[y] = rank[y] < revealed;
    ComposeByRows(from, to, showsNew, out);
    return;
  }
  // Columns need a choice per pixel, so each entry is all ones or all zeros to select a whole
  // 32-bit pixel. The mask is the same for each row and is built once.
  std::vector<uint32_t> mask(count);
  for (uint32_t x = 0; x < count; ++x) mask[x] = rank[x] < revealed ? 0xFFFFFFFFu : 0u;
  const PixelKernels& kernels = BestPixelKernels();
  for (int y = 0; y < out.height; ++y) kernels.select(from.Row(y), to.Row(y), mask.data(), out.Row(y), out.width);
}

}  // namespace

// Size and seed fix the order; `p` enters only when composing.
void DrawRandomDissolve(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out) {
  DissolveOrder(out.width, out.height, seed).Compose(from, to, p, out);
}

void DrawRandomBarsHorizontal(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out) {
  DrawBars(from, to, p, seed, true, out);
}

void DrawRandomBarsVertical(const Frame& from, const Frame& to, double p, uint32_t seed, Frame& out) {
  DrawBars(from, to, p, seed, false, out);
}

}  // namespace page_engine
