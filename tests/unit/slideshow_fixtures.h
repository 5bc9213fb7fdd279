#pragma once
// Small JPEG fixtures made with libjpeg at test time.
#include <cstdint>
#include <vector>

namespace testing_fixtures {

// A baseline (or progressive) colour JPEG of the given size with a simple gradient.
std::vector<uint8_t> TinyJpeg(int width, int height, bool progressive = false);

}  // namespace testing_fixtures
