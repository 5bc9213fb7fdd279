/*
 * Forwards the slide cycle's requests to the message pump, the cursor, the temporary-name helper,
 * the program's resources and the file writer.
 */
#include "slideshow/show/win/platform_slide_host.h"

#include <windows.h>

#include "slideshow/run_guard/win/temp_file_name.h"
#include "slideshow/show/win/clock_seed.h"
#include "ui/application.h"
#include "ui/file_stream.h"
#include "ui/resource_stream.h"

namespace slideshow {

// The source is process-wide, and set here it is in place before a cycle built on this host calls
// Randomize.
PlatformSlideHost::PlatformSlideHost() { UsePlatformClockSeed(); }

void PlatformSlideHost::ProcessMessages() { ui::Application::Instance().ProcessMessages(); }

saver_host::ScreenPoint PlatformSlideHost::CursorPosition() const {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

std::string PlatformSlideHost::MakeTempFileName(const std::string& extension) {
  // The namespace must be named: unqualified, this member would call itself without end.
  return slideshow::MakeTempFileName(extension);
}

std::span<const uint8_t> PlatformSlideHost::PhotoResource(int number) { return ui::ResourceBytes(number); }

void PlatformSlideHost::SaveFile(const std::string& path, std::span<const uint8_t> bytes) {
  ui::SaveBytesToFile(path, bytes);
}

}  // namespace slideshow
