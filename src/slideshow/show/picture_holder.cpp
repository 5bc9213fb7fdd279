#include "slideshow/show/picture_holder.h"

#include <stdexcept>

#include "page_engine/photo/photo_decoder.h"

namespace slideshow {

void PictureHolder::Load(std::span<const uint8_t> bytes) {
  data_.clear();
  width_ = height_ = 0;
  // The header alone gives the size; the photograph itself is never decoded here.
  const auto size = page_engine::ProbeJpegSize(bytes);
  if (!size) throw std::runtime_error("JPEG error: the photograph's header cannot be read");
  data_.assign(bytes.begin(), bytes.end());
  width_ = size->width;
  height_ = size->height;
}

}  // namespace slideshow
