#pragma once
// Real files for the page view's tests: JPEG photographs made with libjpeg, and page files written
// exactly as the slideshow writes them.
#include <cstdint>
#include <functional>
#include <string>

namespace page_engine_test {

// 0x00RRGGBB of the photo pixel (x, y).
using PixelSource = std::function<uint32_t(int x, int y)>;

// Writes a baseline JPEG (quality 95, no chroma subsampling). Throws std::runtime_error on failure.
void WriteJpeg(const std::string& path, int width, int height, const PixelSource& pixel);

// A photo in four flat quadrants: top-left, top-right, bottom-left, bottom-right.
PixelSource Quadrants(int width, int height, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                      uint32_t bottomRight);

// The Page-Exit meta elements the slideshow writes.
std::string RevealMeta(int transition);
std::string BlendMeta();

// The black start page and a slide page for a window of width x height showing `photoPath`.
std::string BlankPageText(const std::string& meta);
std::string SlidePageText(const std::string& meta, int windowWidth, int windowHeight, const std::string& photoPath,
                          bool fillHeight);

// The slideshow's fit test: fill the height when the photo scaled to the window's height is
// narrower than the window.
bool FillsHeight(int windowWidth, int windowHeight, int photoWidth, int photoHeight);

// Where a browser puts the photo of a slide page: left, top, width, height in page pixels.
struct PhotoPlace {
  int left, top, width, height;
};
PhotoPlace PlacePhoto(int windowWidth, int windowHeight, int photoWidth, int photoHeight);

void WriteTextFile(const std::string& path, const std::string& text);

// A fresh folder under the temporary directory, removed with its files at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The full path of `file` inside the folder.
  std::string Path(const std::string& file) const;

 private:
  std::string folder_;
};

}  // namespace page_engine_test
