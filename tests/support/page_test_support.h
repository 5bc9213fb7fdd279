#pragma once
// Helpers of the page engine tests: colour comparison and fixture files. Photos, folders and
// files come from tests/support, the pages from the slideshow's own page builder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "page_engine/frame.h"
#include "support/jpeg_encoder.h"
#include "support/temp_folder.h"

namespace page_test {

using test_support::EncodeJpeg;
using test_support::JpegOptions;
using test_support::Quadrants;
using test_support::WriteFile;

// Seeded random pixels, any length: the kernels' tests give lengths that leave a tail after every
// vector width.
inline std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(count);
  for (uint32_t& v : pixels) v = random();
  return pixels;
}

inline int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// True when every channel differs by at most `tolerance` and the fourth byte is 0.
inline ::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance) {
  if ((actual >> 24) != 0) return ::testing::AssertionFailure() << "fourth byte set in " << std::hex << actual;
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// The source tree as this program sees it: under Wine the Unix root is drive Z:.
inline std::string SourceDir() {
#ifdef _WIN32
  if (DUSK_SOURCE_DIR[0] == '/') return std::string("Z:") + DUSK_SOURCE_DIR;
#endif
  return DUSK_SOURCE_DIR;
}

inline std::vector<uint8_t> ReadSourceFile(const std::string& path) {
  std::ifstream in(SourceDir() + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) { return ReadSourceFile("tests/unit/data/" + name); }

// One of the photographs the saver carries (resources/photos).
inline std::vector<uint8_t> ReadShippedPhoto(const std::string& name) {
  return ReadSourceFile("resources/photos/" + name);
}

}  // namespace page_test
