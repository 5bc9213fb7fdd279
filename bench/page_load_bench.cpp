// Navigation to the first frame: from the page file to the first transition frame, for the show's
// usual photo on a full-HD screen, a large camera photo on a 4K screen and every shipped
// photograph on a 4K screen, each beside libjpeg-turbo alone decoding the bytes it decodes at the
// DCT scale it chooses (the work a navigation cannot avoid; its bar is a ratio to that). The photos are made at
// start-up (synthetic but photo-like: smooth light, texture, fine noise) and written into a
// temporary folder with the show's page text beside them. The parts are measured too, so a miss
// of a bar shows where the time goes. The 4K rows run twice: on one thread, and with the photo
// decoded in bands on a band pool of the workers the page view has on this machine ("_banded").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "page_engine/photo/jpeg_recoding.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/photo/photo_resampler.h"
#include "page_engine/playback/transition_player.h"
#include "page_engine/render/page_loader.h"
#include "page_engine/threads/band_pool.h"
#include "slideshow/show/page_text.h"
#include "slideshow/show/photo_fit.h"
#include "slideshow/show/transition_meta.h"
#include "support/jpeg_encoder.h"
#include "support/plain_libjpeg.h"
#include "support/temp_folder.h"

namespace {

using namespace page_engine;

// Synthetic but photo-like: a sky-to-ground gradient, a few soft shapes, texture and fine noise.
std::vector<uint8_t> EncodePhotoLike(int width, int height, bool progressive, uint32_t noiseSeed = 12345) {
  std::mt19937 random(noiseSeed);
  std::uniform_int_distribution<int> noise(-6, 6);
  const auto pixel = [&](int x, int y) {
    const double u = double(x) / width, v = double(y) / height;
    const double shape = 0.5 + 0.5 * std::sin(u * 9.0 + std::cos(v * 7.0) * 2.0) * std::cos(v * 5.0 - u * 3.0);
    const double texture = 0.08 * std::sin(x * 0.9) * std::sin(y * 1.3);
    const double light = 1.0 - 0.5 * v;
    const int n = noise(random);
    const auto channel = [n](double value) { return uint32_t(std::clamp(int(value) + n, 0, 255)); };
    return channel(255 * light * (0.35 + 0.5 * shape + texture)) << 16 |
           channel(255 * light * (0.45 + 0.35 * (1 - shape) + texture)) << 8 |
           channel(255 * (0.3 + 0.6 * (1 - v)) * (0.7 + texture));
  };
  test_support::JpegOptions options;
  options.quality = 90;  // 4:2:0, as cameras write
  options.progressive = progressive;
  return test_support::EncodeJpeg(width, height, pixel, options);
}

struct Scenario {
  std::string pagePath;
  std::vector<uint8_t> photo;
  int windowWidth, windowHeight;
  int photoWidth, photoHeight;
};

// The bytes a navigation to `s` decodes: the recoding of its photo where the saver has one.
std::vector<uint8_t> DecodedBytes(const Scenario& s) {
  if (auto recoding = PhotoRecodings::Find(s.photo)) return *recoding;
  return s.photo;
}

slideshow::SizeAttribute FitOf(const Scenario& s) {
  return slideshow::ChooseSizeAttribute(s.windowWidth, s.windowHeight, s.photoWidth, s.photoHeight);
}

class Workspace {
 public:
  // `recoded`: a progressive photo of its own (other noise), recoded as the saver recodes its
  // photographs at its start, so that its page decodes from the recoding.
  Scenario Make(const std::string& name, int photoWidth, int photoHeight, bool progressive, int windowWidth,
                int windowHeight, bool recoded = false) {
    Scenario s{folder_.Path(name + ".htm"),
               EncodePhotoLike(photoWidth, photoHeight, progressive, recoded ? 54321 : 12345),
               windowWidth,
               windowHeight,
               photoWidth,
               photoHeight};
    const std::string photoPath = folder_.Path(name + ".jpg");
    test_support::WriteFile(photoPath, s.photo);
    test_support::WriteFile(s.pagePath, slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(7), windowWidth,
                                                                  windowHeight, photoPath, FitOf(s)));
    if (recoded) PhotoRecodings::Learn(s.photo);
    return s;
  }

  // A shipped photograph on a window of this size, recoded as the saver recodes its photographs.
  Scenario Shipped(const std::filesystem::path& photoPath, int windowWidth, int windowHeight) {
    std::ifstream file(photoPath, std::ios::binary);
    Scenario s{folder_.Path(photoPath.stem().string() + ".htm"),
               std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}),
               windowWidth,
               windowHeight,
               0,
               0};
    const std::optional<PhotoSize> size = ProbeJpegSize(s.photo);
    if (size) {
      s.photoWidth = size->width;
      s.photoHeight = size->height;
    }
    test_support::WriteFile(s.pagePath, slideshow::BuildSlidePage(slideshow::ChooseTransitionMeta(7), windowWidth,
                                                                  windowHeight, photoPath.string(), FitOf(s)));
    PhotoRecodings::Learn(s.photo);
    return s;
  }

 private:
  test_support::TempFolder folder_{"dusk-page-bench"};
};

Workspace& Files() {
  static Workspace workspace;
  return workspace;
}
const Scenario& FullHd() {
  static const Scenario s = Files().Make("fullhd", 1024, 768, false, 1920, 1080);
  return s;
}
const Scenario& FullHdProgressive() {
  static const Scenario s = Files().Make("fullhd_progressive", 1024, 768, true, 1920, 1080);
  return s;
}
const Scenario& FullHdRecoded() {
  static const Scenario s = Files().Make("fullhd_recoded", 1024, 768, true, 1920, 1080, true);
  return s;
}
const Scenario& Uhd() {
  static const Scenario s = Files().Make("uhd", 6000, 4000, false, 3840, 2160);
  return s;
}

// The drawn size of the photo: the show's fit test decides which side fills the window.
TargetSize DrawnSize(const Scenario& s) {
  if (FitOf(s) == slideshow::SizeAttribute::Height) {
    return {(2 * int64_t(s.windowHeight) * s.photoWidth + s.photoHeight) / (2 * s.photoHeight), s.windowHeight};
  }
  return {s.windowWidth, (2 * int64_t(s.windowWidth) * s.photoHeight + s.photoWidth) / (2 * s.photoWidth)};
}

// The pool a page view has on this machine.
PhotoThreads Banded() {
  static BandPool pool(BandPool::WorkersForThisMachine());
  return PhotoThreads{&pool, BandPool::Urgency::Now};
}

void LoadPageBench(benchmark::State& state, const Scenario& s) {
  for (auto _ : state) {
    RenderedPage page = LoadPage(s.pagePath, s.windowWidth, s.windowHeight);
    benchmark::DoNotOptimize(page.frame.pixels.data());
  }
}

// The navigation as the page view makes it, up to its first transition frame one display frame in:
// the page loaded into the frame the last transition left, the transition started from the page on
// screen, the first frame drawn into a window-sized buffer through the changed rectangles.
void NavigateBench(benchmark::State& state, const Scenario& s, PhotoThreads threads) {
  const RenderedPage shown = LoadPage(s.pagePath, s.windowWidth, s.windowHeight);
  Frame target(s.windowWidth, s.windowHeight);
  std::optional<TransitionPlayer> player;
  for (auto _ : state) {
    state.PauseTiming();  // the page on screen before the navigation
    player.emplace(1);
    player->ShowPage(Frame(shown.frame), {}, 0.0);
    player->DrawFrameAt(0.0, SinkOf(target));
    Frame spare(shown.frame);
    state.ResumeTiming();
    RenderedPage page = LoadPage(s.pagePath, s.windowWidth, s.windowHeight, {}, std::move(spare), std::nullopt, threads);
    player->ShowPage(std::move(page.frame), shown.exit, 1.0);
    benchmark::DoNotOptimize(player->DrawFrameAt(1.0 + 1.0 / 60, SinkOf(target)).size());
  }
}

// Decoding straight to the drawn size (DCT scaling and resampling).
void DecodeToDrawnSizeBench(benchmark::State& state, const Scenario& s, PhotoThreads threads) {
  const TargetSize drawn = DrawnSize(s);
  Frame out(int(drawn.width), int(drawn.height));
  const PixelSink sink{out.pixels.data(), out.width, out.height, size_t(out.width)};
  for (auto _ : state) {
    if (!DecodePhotoRegion(s.photo, drawn, {0, 0, out.width, out.height}, sink, {}, threads)) {
      state.SkipWithError("decode");
    }
    benchmark::DoNotOptimize(out.pixels.data());
  }
}

// Only the decoding at the chosen DCT scale, no resampling.
void DecodeAtDctScaleBench(benchmark::State& state, const Scenario& s) {
  const auto scale = ChooseDctScale({s.photoWidth, s.photoHeight}, DrawnSize(s));
  state.SetLabel(std::to_string(scale->scaleNumerator) + "/8 -> " + std::to_string(scale->decodedSize.width) + "x" +
                 std::to_string(scale->decodedSize.height));
  for (auto _ : state) {
    auto frame = DecodePhoto(s.photo, scale->decodedSize.width, scale->decodedSize.height);
    benchmark::DoNotOptimize(frame->pixels.data());
  }
}

// Only the resampling from the DCT-scaled size to the drawn size.
void ResampleBench(benchmark::State& state, const Scenario& s) {
  const TargetSize drawn = DrawnSize(s);
  const auto scale = ChooseDctScale({s.photoWidth, s.photoHeight}, drawn);
  const auto decoded = DecodePhoto(s.photo, scale->decodedSize.width, scale->decodedSize.height);
  Frame out(int(drawn.width), int(drawn.height));
  const PixelSink sink{out.pixels.data(), out.width, out.height, size_t(out.width)};
  state.SetLabel(std::to_string(decoded->width) + "x" + std::to_string(decoded->height) + " -> " +
                 std::to_string(out.width) + "x" + std::to_string(out.height));
  for (auto _ : state) {
    ResamplePhotoRegion(decoded->pixels.data(), {decoded->width, decoded->height}, size_t(decoded->width), drawn,
                        {0, 0, out.width, out.height}, sink);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}

// The reference of the quality bars: libjpeg-turbo decoding the same file at full size into one
// buffer, nothing else (the design's figures were measured this way; this run's machine load and
// this photo's detail make the absolute numbers differ, the ratio to this one does not).
void PlainLibjpegDecodeBench(benchmark::State& state, const Scenario& s) {
  std::vector<uint32_t> pixels(size_t(s.photoWidth) * size_t(s.photoHeight));
  for (auto _ : state) {
    test_support::DecodeWithPlainLibjpeg(s.photo, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetLabel(std::to_string(s.photo.size() / 1024) + " KiB file");
}

// The bar's reference: libjpeg-turbo alone decoding the bytes the navigation decodes (the
// recoding where there is one) at the DCT scale the navigation chooses, into one buffer.
void LibjpegAtDctScaleBench(benchmark::State& state, const Scenario& s) {
  const std::vector<uint8_t> bytes = DecodedBytes(s);
  const auto scale = ChooseDctScale({s.photoWidth, s.photoHeight}, DrawnSize(s));
  if (!scale) {
    state.SkipWithError("no DCT scale");
    return;
  }
  std::vector<uint32_t> pixels(size_t(scale->decodedSize.width) * size_t(scale->decodedSize.height));
  for (auto _ : state) {
    test_support::DecodeWithPlainLibjpeg(bytes, pixels, scale->scaleNumerator);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetLabel(std::to_string(scale->scaleNumerator) + "/8 -> " + std::to_string(scale->decodedSize.width) + "x" +
                 std::to_string(scale->decodedSize.height));
}

// The floor: a frame of the window's size filled with one colour.
void FillFrameBench(benchmark::State& state, const Scenario& s) {
  for (auto _ : state) {
    Frame frame(s.windowWidth, s.windowHeight, 0);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}

void Register() {
  const struct {
    const char* name;
    const Scenario& (*scenario)();
  } scenarios[] = {
      {"1024x768_into_1920x1080", FullHd},
      {"1024x768_progressive_into_1920x1080", FullHdProgressive},
      {"1024x768_progressive_recoded_into_1920x1080", FullHdRecoded},
      {"6000x4000_into_3840x2160", Uhd},
  };
  for (const auto& sc : scenarios) {
    const Scenario& s = sc.scenario();
    const std::string name = sc.name;
    benchmark::RegisterBenchmark(("Navigate/" + name).c_str(), NavigateBench, s, PhotoThreads{})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    if (s.windowWidth >= 3840) {
      benchmark::RegisterBenchmark(("Navigate/" + name + "_banded").c_str(), NavigateBench, s, Banded())
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    }
    benchmark::RegisterBenchmark(("LoadPage/" + name).c_str(), LoadPageBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("DecodeToDrawnSize/" + name).c_str(), DecodeToDrawnSizeBench, s, PhotoThreads{})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("DecodeAtDctScale/" + name).c_str(), DecodeAtDctScaleBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Resample/" + name).c_str(), ResampleBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("FillFrame/" + name).c_str(), FillFrameBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlainLibjpegDecode/" + name).c_str(), PlainLibjpegDecodeBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LibjpegAtDctScale/" + name).c_str(), LibjpegAtDctScaleBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  // Every shipped photograph on a 4K screen: the navigation and its reference only.
  std::vector<std::filesystem::path> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(DUSK_SOURCE_DIR "/resources/photos")) {
    if (entry.path().extension() == ".jpg") shipped.push_back(entry.path());
  }
  std::sort(shipped.begin(), shipped.end());
  for (const std::filesystem::path& photo : shipped) {
    static std::vector<Scenario> kept;  // the benchmarks hold references
    kept.reserve(shipped.size());
    const Scenario& s = kept.emplace_back(Files().Shipped(photo, 3840, 2160));
    if (s.photoWidth <= 0) continue;
    const std::string name = photo.stem().string() + "_into_3840x2160";
    benchmark::RegisterBenchmark(("Navigate/" + name).c_str(), NavigateBench, s, PhotoThreads{})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("Navigate/" + name + "_banded").c_str(), NavigateBench, s, Banded())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("DecodeToDrawnSize/" + name).c_str(), DecodeToDrawnSizeBench, s, PhotoThreads{})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("DecodeToDrawnSize/" + name + "_banded").c_str(), DecodeToDrawnSizeBench, s,
                                 Banded())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("LibjpegAtDctScale/" + name).c_str(), LibjpegAtDctScaleBench, s)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
