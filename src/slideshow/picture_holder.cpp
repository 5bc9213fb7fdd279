/*
 * Holds a picture's bytes and size; emptied before the header is read, so a throw there leaves
 * nothing old.
 */
#include "slideshow/picture_holder.h"

#include "slideshow/jpeg_header.h"

namespace slideshow {

void PictureHolder::Load(std::span<const uint8_t> bytes) {
  data_.clear();
  width_ = height_ = 0;
  const JpegSize size = ReadJpegSize(bytes);
  data_.assign(bytes.begin(), bytes.end());
  width_ = size.width;
  height_ = size.height;
}

}  // namespace slideshow
