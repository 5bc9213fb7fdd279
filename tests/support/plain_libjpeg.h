#pragma once
// libjpeg-turbo alone, with its own memory manager and nothing of the page engine: the reference
// the decoder's pixels are checked against and its speed is measured against.
#include <cstdint>
#include <vector>

namespace test_support {

struct DecodedSize {
  int width = 0;
  int height = 0;
};

// Decodes `jpeg` at `scaleNumerator`/8 of its size into `pixels` as BGRX, rows one after another
// (grown if too small, never shrunk, so a loop that decodes again allocates nothing).
DecodedSize DecodeWithPlainLibjpeg(const std::vector<uint8_t>& jpeg, std::vector<uint32_t>& pixels,
                                   int scaleNumerator = 8);

}  // namespace test_support
