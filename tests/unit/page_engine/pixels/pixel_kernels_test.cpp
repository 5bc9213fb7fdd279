// The kernel tables: every table this processor supports gives the scalar reference's bits, and
// writes every pixel it is given and none beyond.
#include "page_engine/pixels/pixel_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "support/page_test_support.h"

namespace page_engine {
namespace {

using page_test::RandomPixels;

TEST(PixelKernels, BlendMatchesTheScalarReferenceBitForBit) {
  const size_t count = 4099;
  const std::vector<uint32_t> from = RandomPixels(count, 1), to = RandomPixels(count, 2);
  std::vector<uint32_t> reference(count), vector(count);
  for (const PixelKernels* kernels : SupportedPixelKernels()) {
    for (int weight = 0; weight <= 256; ++weight) {
      ScalarPixelKernels().blend(from.data(), to.data(), reference.data(), count, weight);
      std::fill(vector.begin(), vector.end(), 0xDEADBEEF);
      kernels->blend(from.data(), to.data(), vector.data(), count, weight);
      ASSERT_EQ(vector, reference) << kernels->name << " weight " << weight;
    }
  }
}

// Every row length up to past two AVX2 steps, so each vector loop leaves every possible tail.
TEST(PixelKernels, SelectMatchesTheScalarReferenceBitForBit) {
  std::mt19937 random(5);
  for (int width = 0; width <= 19; ++width) {
    const std::vector<uint32_t> oldRow = RandomPixels(size_t(width), uint32_t(10 + width));
    const std::vector<uint32_t> newRow = RandomPixels(size_t(width), uint32_t(40 + width));
    const size_t count = static_cast<size_t>(width);
    std::vector<uint32_t> mask(count);
    for (uint32_t& m : mask) m = (random() & 1) ? 0xFFFFFFFFu : 0u;
    std::vector<uint32_t> reference(count), vector(count);
    ScalarPixelKernels().select(oldRow.data(), newRow.data(), mask.data(), reference.data(), width);
    for (size_t x = 0; x < count; ++x) ASSERT_EQ(reference[x], mask[x] ? newRow[x] : oldRow[x]) << x;
    for (const PixelKernels* kernels : SupportedPixelKernels()) {
      // A marker in every pixel first, so one a table leaves unwritten cannot keep another table's result.
      std::fill(vector.begin(), vector.end(), 0xDEADBEEF);
      kernels->select(oldRow.data(), newRow.data(), mask.data(), vector.data(), width);
      ASSERT_EQ(vector, reference) << kernels->name << ", " << width << " wide";
    }
  }
}

struct StreamingLoop {
  const char* name;
  std::function<void(const PixelKernels&, uint32_t* out, size_t count)> stream;
  std::function<void(uint32_t* out, size_t count)> reference;
};

// The streaming loops store whole cache lines and the part lines at either end plainly: from every
// position within a line and for every length up to past their read-ahead (16 lines) and a part,
// the scalar reference's pixels, and none written outside them. The select takes a line wholly
// from one row apart from a mixed one, so its masks mix pixels, runs and whole rows.
TEST(PixelKernels, StreamingLoopsMatchTheScalarReferenceBitForBit) {
  constexpr size_t kMost = 300;
  const std::vector<uint32_t> from = RandomPixels(kMost, 1), to = RandomPixels(kMost, 2);
  std::vector<uint32_t> randomMask = RandomPixels(kMost, 3), runsMask(kMost), allNew(kMost, 0xFFFFFFFFu),
                        allOld(kMost, 0u);
  for (uint32_t& m : randomMask) m = (m & 1) ? 0xFFFFFFFFu : 0u;
  for (size_t x = 0; x < kMost; ++x) runsMask[x] = (x / 37) % 2 ? 0xFFFFFFFFu : 0u;
  const auto select = [&](const char* name, const std::vector<uint32_t>& mask) {
    return StreamingLoop{name,
                         [&](const PixelKernels& k, uint32_t* out, size_t n) {
                           k.streamSelect(from.data(), to.data(), mask.data(), out, int(n));
                         },
                         [&](uint32_t* out, size_t n) {
                           ScalarPixelKernels().select(from.data(), to.data(), mask.data(), out, int(n));
                         }};
  };
  std::vector<uint32_t> buffer(kMost + 64, 0xDEADBEEF);
  // The first pixel of buffer that starts a 64-byte line.
  const size_t lineStart = (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64) % 64 / sizeof(uint32_t);
  const StreamingLoop loops[] = {
      {"copy", [&](const PixelKernels& k, uint32_t* out, size_t n) { k.streamCopy(from.data(), out, n); },
       [&](uint32_t* out, size_t n) { std::copy_n(from.data(), n, out); }},
      select("select, pixel by pixel", randomMask),
      select("select, runs", runsMask),
      select("select, all new", allNew),
      select("select, all old", allOld),
      {"blend",
       [&](const PixelKernels& k, uint32_t* out, size_t n) { k.streamBlend(from.data(), to.data(), out, n, 77); },
       [&](uint32_t* out, size_t n) { ScalarPixelKernels().blend(from.data(), to.data(), out, n, 77); }},
  };
  std::vector<uint32_t> expected(buffer.size());
  for (const PixelKernels* kernels : SupportedPixelKernels()) {
    for (const StreamingLoop& loop : loops) {
      for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t count = 0; count <= kMost; ++count) {
          std::fill(buffer.begin(), buffer.end(), 0xDEADBEEF);
          expected = buffer;
          loop.reference(expected.data() + lineStart + offset, count);
          loop.stream(*kernels, buffer.data() + lineStart + offset, count);
          kernels->streamFence();
          ASSERT_EQ(buffer, expected) << kernels->name << " " << loop.name << ", " << count << " from " << offset
                                      << " into a line";
        }
      }
    }
  }
}

// The plain copy, for every length up to past two unrolled AVX2 steps, from every alignment: the
// pixels copied and none written beyond them.
TEST(PixelKernels, ThePlainCopyCopiesEveryPixelAndNoMore) {
  constexpr size_t kMost = 40;
  const std::vector<uint32_t> from = RandomPixels(kMost + 8, 4);
  std::vector<uint32_t> buffer(kMost + 24), expected(buffer.size());
  for (const PixelKernels* kernels : SupportedPixelKernels()) {
    // Every place in a vector for both ends: the vector copies align their stores.
    for (size_t offset = 0; offset < 8; ++offset) {
      for (size_t into = 1; into <= 8; ++into) {
        for (size_t count = 0; count <= kMost; ++count) {
          std::fill(buffer.begin(), buffer.end(), 0xDEADBEEF);
          expected = buffer;
          std::copy_n(from.data() + offset, count, expected.data() + into);
          kernels->copy(from.data() + offset, buffer.data() + into, count);
          ASSERT_EQ(buffer, expected) << kernels->name << ", " << count << " from " << offset << " into " << into;
        }
      }
    }
  }
}

TEST(PixelKernels, TheScalarReferenceComesFirstAndTheBestIsSupported) {
  const auto supported = SupportedPixelKernels();
  ASSERT_FALSE(supported.empty());
  EXPECT_EQ(supported.front(), &ScalarPixelKernels());
  EXPECT_EQ(supported.back(), &BestPixelKernels());
#if defined(__x86_64__)
  EXPECT_GE(supported.size(), 2u) << "SSE2 is part of every x86-64 processor";
#endif
}

}  // namespace
}  // namespace page_engine
