#pragma once
// What the slide cycle needs of its window and the platform: the message pump, the window's size,
// the cursor, temporary names, the photographs and file writing. The slideshow window provides it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "saver_host/run_values.h"

namespace slideshow {

class SlideHost {
 public:
  virtual ~SlideHost() = default;

  virtual void ProcessMessages() = 0;
  virtual int WindowWidth() const = 0;
  virtual int WindowHeight() const = 0;
  virtual saver_host::ScreenPoint CursorPosition() const = 0;
  // A fresh temporary path ending in `extension` (three letters, after the dot).
  virtual std::string MakeTempFileName(const std::string& extension) = 0;
  // The bytes of the photograph resource `number`; throws when it does not exist.
  virtual std::span<const uint8_t> PhotoResource(int number) = 0;
  // Creates or empties the file and writes exactly these bytes; throws when it cannot.
  virtual void SaveFile(const std::string& path, std::span<const uint8_t> bytes) = 0;
  // The browser has been told to show photograph `photo` (0 for the first resource); windows that
  // change along with it do so now.
  virtual void SlideShown(int photo) { (void)photo; }
  // The next slide will show photograph `photo` (nullopt: not known yet); windows that change
  // along with it may draw their next pages now.
  virtual void SlideAhead(std::optional<int> photo) { (void)photo; }
};

}  // namespace slideshow
