// Patterns revealing pixels, rows or columns in a seeded random order.
#include <vector>

#include "page_engine/transitions/compositor_rows.h"
#include "page_engine/transitions/transition_dissolve.h"
#include "page_engine/transitions/transition_pattern_functions.h"
#include "page_engine/transitions/transition_shuffle.h"

namespace page_engine {

namespace {

// The permutation's generator starts from the seed in the high 32 bits and this number in the low
// 32, so one seed gives different starting states for different streams.
constexpr uint32_t kBarOrder = 4;  // a stream of the seed apart from the dissolve's

// Which of `count` bars show the new frame at p.
std::vector<uint8_t> BarsShowingNew(uint32_t count, double p, uint32_t seed) {
  // Depends on the count and the seed but not on p, so a bar keeps its rank through the whole
  // transition and a later step adds to the bars already shown.
  const std::vector<uint32_t> rank = SeededPermutation(count, seed, kBarOrder);
  const uint32_t revealed = RevealedCount(p, count);
  std::vector<uint8_t> showsNew(count);
  // With ranks 2, 0, 3, 1 and two bars revealed, bars 1 and 3 show the new frame.
  for (uint32_t i = 0; i < count; ++i) showsNew[i] = rank[i] < revealed;
  return showsNew;
}

}  // namespace

// The order is built from the full output size, not the clip, so a pixel has the same rank
// whichever clip is drawn.
void DrawRandomDissolve(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                        const PixelSink& out, const PixelWriter& write) {
  DissolveOrder(out.width, out.height, seed).Compose(from, to, p, clip, out, write);
}
// Must get the same seed as the draws that produced the frame already in the output, or the pixels
// it adds would follow another order.
bool RevealRandomDissolve(const Frame& to, double before, double after, uint32_t seed, const PixelSink& out) {
  return DissolveOrder(out.width, out.height, seed).Reveal(to, before, after, out);
}
// Pixels turn new all over the frame.
std::vector<PixelRect> RandomDissolveChanges(int width, int height, double before, double after, uint32_t) {
  // Converted before multiplying, so a product past the signed int range, such as 50000 x 50000,
  // is still held.
  const uint32_t count = uint32_t(width) * uint32_t(height);
  // Equal counts mean the same set of pixels, because the order does not move with progress.
  if (RevealedCount(before, count) == RevealedCount(after, count)) return {};
  return {PixelRect{0, 0, width, height}};
}

void DrawRandomBarsHorizontal(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                              const PixelSink& out, const PixelWriter& write) {
  ComposeByRows(from, to, BarsShowingNew(uint32_t(out.height), p, seed), clip, out, write);
}
std::vector<PixelRect> RandomBarsHorizontalChanges(int width, int height, double before, double after, uint32_t seed) {
  std::vector<PixelRect> changes;
  // Both masks use the same seed, so they differ just in the bars whose rank lies between the two
  // revealed counts.
  AddChangedRows(BarsShowingNew(uint32_t(height), before, seed), BarsShowingNew(uint32_t(height), after, seed), width,
                 changes);
  return changes;
}

void DrawRandomBarsVertical(const Frame& from, const Frame& to, double p, uint32_t seed, const PixelRect& clip,
                            const PixelSink& out, const PixelWriter& write) {
  const std::vector<uint8_t> showsNew = BarsShowingNew(uint32_t(out.width), p, seed);
  // Widened from one byte to one 32-bit word per column, all ones where the new frame shows. The
  // same mask serves every row, so it is built once before the loop.
  std::vector<uint32_t> mask(showsNew.size());
  for (size_t x = 0; x < mask.size(); ++x) mask[x] = showsNew[x] ? 0xFFFFFFFFu : 0u;
  const int width = clip.right - clip.left;
  for (int y = clip.top; y < clip.bottom; ++y) {
    // The mask spans the full width, so it is offset by the clip's left edge together with the
    // three rows to keep the columns aligned.
    write.Select(from.Row(y) + clip.left, to.Row(y) + clip.left, mask.data() + clip.left, out.Row(y) + clip.left,
                 width);
  }
}
std::vector<PixelRect> RandomBarsVerticalChanges(int width, int height, double before, double after, uint32_t seed) {
  std::vector<PixelRect> changes;
  AddChangedColumns(BarsShowingNew(uint32_t(width), before, seed), BarsShowingNew(uint32_t(width), after, seed), height,
                    changes);
  return changes;
}

}  // namespace page_engine
