#pragma once
// Holds a photograph's JPEG data and its pixel size, learnt from the header alone (never decoded).
#include <cstdint>
#include <span>
#include <vector>

namespace slideshow {

class PictureHolder {
 public:
  // Keeps the bytes and reads the JPEG header; throws std::runtime_error when it cannot be read.
  // On failure the holder is left empty.
  void Load(std::span<const uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const uint8_t> Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace slideshow
