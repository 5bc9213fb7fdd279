// Shows the page view full screen for the X-screenshot test and for measuring frame pacing:
//   page_engine_show still <folder> [WxH]
//   page_engine_show mid <folder> <transition|fade> [WxH]   frozen halfway through the transition
//   page_engine_show run <folder> <transition|fade> [WxH] [first.jpg second.jpg] [cold|first]
//                                      real clock; first-frame delay, frame times, CPU and memory.
//                                      As the show does, the second page is announced ahead
//                                      (PrepareNavigation) unless "cold" says the show could not (a
//                                      round's first slide), and both photographs are recoded
//                                      first, as at the saver's start, unless "first" says it is
//                                      the view's first sight of them (then unannounced too).
//                                      "workers=N" gives the views' band pool N
//                                      workers (0: one thread draws all).
// The landscape photo's page leaves through the transition to the portrait photo's page (or the
// first given photograph's to the second's). Once the
// picture stands, "ready.txt" in <folder> tells the layout; the program then waits for "quit.txt"
// (at most 60 s). The run mode writes "frames.txt" instead and ends by itself.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_window.h"
#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/threads/band_pool.h"
#include "page_engine/win/display_refresh.h"
#include "page_engine/win/page_view.h"
#include "page_engine/win/performance_clock.h"
#include "test_pages.h"

using namespace page_engine_test;

namespace {

struct Options {
  std::string mode, folder, transition = "6";
  int width = 0, height = 0;
  std::vector<std::string> photos;  // the two photographs to show instead of the made ones
  bool cold = false;                // the measured navigation comes unannounced
  bool firstSight = false;          // ... and its photograph was never announced before
};

// A photograph's pixel size from its header.
page_engine::PhotoSize PhotoSizeOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto size = page_engine::ProbeJpegSize(bytes);
  if (!size) throw std::runtime_error("no JPEG photograph: " + path);
  return *size;
}

// User and kernel time of this process so far, in seconds.
double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto seconds = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7; };
  return seconds(kernel) + seconds(user);
}

// The wall clock as Unix seconds, the clock the host's file times are on.
double UnixSeconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ull;
  return double(((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) - kUnixEpochIn100ns) * 1e-7;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Committed private memory of the process, what Windows reports as private bytes. Summed from
// the address space because Wine leaves PrivateUsage of GetProcessMemoryInfo at 0.
size_t PrivateBytes() {
  size_t total = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char* address = nullptr; VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof(counters))) {
    total = std::max<size_t>(total, counters.PrivateUsage);
  }
  return total;
}

void WriteFile(const std::string& path, const std::string& text) {
  // Written under another name first, so the reader never sees half a file.
  const std::string partial = path + ".part";
  test_support::WriteFile(partial, text);
  MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string FixedSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

std::string PlaceText(const char* name, const PhotoPlace& place) {
  return std::string(name) + "=" + std::to_string(place.left) + "," + std::to_string(place.top) + "," +
         std::to_string(place.width) + "," + std::to_string(place.height) + "\n";
}

int Run(const Options& options) {
  const int w = options.width ? options.width : GetSystemMetrics(SM_CXSCREEN);
  const int h = options.height ? options.height : GetSystemMetrics(SM_CYSCREEN);
  TempFolder scratch("dusk-page-show");
  std::string portrait = scratch.Path("portrait.jpg"), landscape = scratch.Path("landscape.jpg");
  page_engine::PhotoSize portraitSize{300, 400}, landscapeSize{400, 200};
  if (options.photos.size() == 2) {
    landscape = options.photos[0];
    portrait = options.photos[1];
    landscapeSize = PhotoSizeOf(landscape);
    portraitSize = PhotoSizeOf(portrait);
  } else {
    WriteJpeg(portrait, 300, 400, Quadrants(300, 400, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
    WriteJpeg(landscape, 400, 200, Quadrants(400, 200, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080));
  }
  const std::string exitMeta = ExitMeta(options.transition == "fade" ? kFade : std::stoi(options.transition));
  const std::string blank = scratch.Path("blank.htm"), first = scratch.Path("first.htm"),
                    second = scratch.Path("second.htm");
  test_support::WriteFile(blank, BlankPageText(ExitMeta(-1)));
  test_support::WriteFile(first, SlidePageText(exitMeta, w, h, landscape, landscapeSize.width, landscapeSize.height));
  test_support::WriteFile(second, SlidePageText(ExitMeta(-1), w, h, portrait, portraitSize.width, portraitSize.height));

  double frozen = -1;  // the clock reading while frozen, or -1 for the real clock
  HostWindow host(w, h);
  // The process without the view: Wine, this program and its full-screen window.
  const size_t basePrivate = PrivateBytes();
  page_engine::PageView view(host.Handle(), w, 0, 100, 100,
                             [&] { return frozen >= 0 ? frozen : page_engine::PerformanceSeconds(); });
  std::vector<double> frameTimes;
  size_t peakPrivate = 0;
  view.SetFrameListener([&](double t) {
    frameTimes.push_back(page_engine::PerformanceSeconds());
    (void)t;
    peakPrivate = std::max(peakPrivate, PrivateBytes());
  });
  PlaceLikeTheSlideshow(view, w, h);
  view.Navigate(blank);

  const std::string ready = options.folder + "\\ready.txt";
  std::string layout = "width=" + std::to_string(w) + "\nheight=" + std::to_string(h) + "\n" +
                       PlaceText("landscape", PlacePhoto(w, h, 400, 200)) +
                       PlaceText("portrait", PlacePhoto(w, h, 300, 400));
  if (options.mode == "still") {
    view.Navigate(second);
    PumpFor(100);
  } else if (options.mode == "mid") {
    frozen = 1000.0;
    view.Navigate(first);
    view.Navigate(second);
    frozen = 1001.5;
    const size_t painted = frameTimes.size();
    if (!PumpUntil([&] { return frameTimes.size() > painted + 1; }, 5000)) {
      std::fprintf(stderr, "no frame painted halfway\n");
      return 1;
    }
  } else if (options.mode == "run") {
    if (!options.firstSight) {
      // As the saver has them: its photographs recoded while its start page showed.
      page_engine::PhotoRecodings::Learn(test_support::ReadFile(landscape));
      page_engine::PhotoRecodings::Learn(test_support::ReadFile(portrait));
    }
    view.Navigate(first);
    if (!options.cold) {
      const std::string text =
          SlidePageText(ExitMeta(-1), w, h, portrait, portraitSize.width, portraitSize.height);
      view.PrepareNavigation(text, test_support::ReadFile(portrait));
    }
    PumpFor(600);  // the page announced is drawn a quarter second after the view last moved
    const size_t idlePrivate = PrivateBytes();
    frameTimes.clear();
    const double cpuBefore = ProcessCpuSeconds();
    const double startUnix = UnixSeconds();
    const double start = page_engine::PerformanceSeconds();
    view.Navigate(second);
    PumpUntil([&] { return !view.Animating(); }, 10000);
    PumpFor(50);  // the last frame: the page itself
    const double endUnix = UnixSeconds();
    const double end = frameTimes.empty() ? start : frameTimes.back();
    const double cpuDuring = ProcessCpuSeconds() - cpuBefore;
    const size_t framesDuring = frameTimes.size();
    PumpFor(500);  // nothing may be painted now
    double longest = 0;
    size_t longestAt = 0;
    for (size_t i = 0; i < framesDuring; ++i) {
      const double gap = frameTimes[i] - (i ? frameTimes[i - 1] : start);
      if (gap > longest) {
        longest = gap;
        longestAt = i;
      }
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < framesDuring; ++i) gaps.push_back(frameTimes[i] - frameTimes[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
    const size_t over25 = size_t(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 0.025; }));
    std::string report =
        layout + "frames=" + std::to_string(framesDuring) + "\n" + "seconds=" + std::to_string(end - start) + "\n" +
        // frames a second as the intervals between the frames painted
        "fps=" + std::to_string(framesDuring > 1 ? (framesDuring - 1) / (end - frameTimes[0]) : 0) + "\n" +
        "refresh_hz=" + std::to_string(page_engine::DisplayRefreshRate(view.Handle())) + "\n" +
        "first_frame_ms=" + std::to_string(frameTimes.empty() ? 0 : (frameTimes[0] - start) * 1000) + "\n" +
        "announced=" + std::string(options.cold ? "no" : "yes") + "\n" +
        "drawn_ahead=" + std::string(view.PageWasDrawnAhead() ? "yes" : "no") + "\n" +
        "cpu_percent=" + std::to_string(100 * cpuDuring / std::max(end - start, 1e-9)) + "\n" +
        "longest_ms=" + std::to_string(longest * 1000) + "\n" + "longest_at_frame=" + std::to_string(longestAt) + "\n" +
        "median_gap_ms=" + std::to_string(median * 1000) + "\n" + "gaps_over_25ms=" + std::to_string(over25) + "\n" +
        "frames_after_end=" + std::to_string(frameTimes.size() - framesDuring) + "\n" +
        "private_idle_mib=" + std::to_string(idlePrivate / 1048576.0) + "\n" +
        "private_peak_mib=" + std::to_string(peakPrivate / 1048576.0) + "\n" +
        "private_base_mib=" + std::to_string(basePrivate / 1048576.0) + "\n" +
        // so the measure can tell whether something outside the process held it up meanwhile
        "transition_began_unix=" + FixedSeconds(startUnix) + "\n" + "transition_ended_unix=" + FixedSeconds(endUnix) + "\n";
    WriteFile(options.folder + "\\frames.txt", report);
    std::fputs(report.c_str(), stdout);
    return 0;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", options.mode.c_str());
    return 2;
  }
  WriteFile(ready, layout);
  PumpUntil([&] { return FileExists(options.folder + "\\quit.txt"); }, 60000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: page_engine_show still|mid|run <folder> [transition|fade] [WxH] [first.jpg second.jpg]\n");
    return 2;
  }
  Options options;
  options.mode = argv[1];
  options.folder = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t x = arg.find('x');
    if (arg.rfind("workers=", 0) == 0) {
      page_engine::SetSharedBandPoolWorkers(std::stoi(arg.substr(8)));
    } else if (arg == "cold" || arg == "first") {
      options.cold = true;
      options.firstSight = arg == "first";
    } else if (arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".jpg") == 0) {
      options.photos.push_back(arg);
    } else if (x != std::string::npos) {
      options.width = std::stoi(arg.substr(0, x));
      options.height = std::stoi(arg.substr(x + 1));
    } else {
      options.transition = arg;
    }
  }
  try {
    return Run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "page_engine_show: %s\n", error.what());
    return 1;
  }
}
