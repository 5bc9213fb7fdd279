#pragma once
// The slide cycle's platform on Windows: the application's message pump, the cursor, temporary
// names, the program's own photograph resources and exclusive file writing. The slideshow window
// derives from it and adds its size.
#include "slideshow/show/slide_host.h"

namespace slideshow {

class PlatformSlideHost : public SlideHost {
 public:
  PlatformSlideHost();

  void ProcessMessages() override;
  saver_host::ScreenPoint CursorPosition() const override;
  std::string MakeTempFileName(const std::string& extension) override;
  std::span<const uint8_t> PhotoResource(int number) override;
  void SaveFile(const std::string& path, std::span<const uint8_t> bytes) override;
};

}  // namespace slideshow
