// Frame time of every transition pattern and of the fade, beside one frame copy as the floor.
// One core; the progress walks through the run so spans, masks and edges vary as on screen.
// This machine's memory bandwidth drifts by a factor of two within minutes (other tenants), so a
// copy measured once per size judges later rows against another machine: each compose row times
// frame copies in turn with its own frames and reports its time in copies ("copies").
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "page_engine/pixels/pixel_kernels.h"
#include "page_engine/transitions/compositor.h"
#include "page_engine/transitions/transition_patterns.h"

namespace {

using page_engine::Frame;

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

const Size kSizes[] = {{1920, 1080}, {3840, 2160}};

Frame RandomFrame(const Size& size, uint32_t seed) {
  Frame frame(size.width, size.height);
  std::mt19937 random(seed);
  for (uint32_t& v : frame.pixels) v = random() & 0x00FFFFFF;
  return frame;
}

// Progress values spread over the run, visited in turn.
double ProgressAt(int64_t iteration) { return double((iteration * 37) % 101) / 100.0; }

void FrameCopy(benchmark::State& state, Size size) {
  const Frame source = RandomFrame(size, 1);
  Frame out = RandomFrame(size, 2);
  for (auto _ : state) {
    std::memcpy(out.pixels.data(), source.pixels.data(), source.pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}

// This thread's CPU time: the core is shared, and wall time would count the others' turns.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Composes blocks of frames with as many frame copies into `out` in between, in blocks so that the
// switch between the two weighs little. The copies read `from` and `to` in turn, as the composes
// do: a 1920 x 1080 frame fits the last-level cache, so copying one frame over and over would
// read it from the cache while the composes read both frames from memory. The time of an
// iteration is its block's composes; "frame_ms" gives one compose.
template <typename Compose>
void AgainstCopies(benchmark::State& state, const Frame& from, const Frame& to, Frame& out, Compose compose) {
  constexpr int kBlock = 4;
  const size_t bytes = from.pixels.size() * sizeof(uint32_t);
  double copying = 0, composing = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    for (int k = 0; k < kBlock; ++k) {
      std::memcpy(out.pixels.data(), (k % 2 ? to : from).pixels.data(), bytes);
      benchmark::ClobberMemory();
    }
    const double copied = ThreadSeconds();
    for (int k = 0; k < kBlock; ++k) {
      compose(ProgressAt(frames++));
      benchmark::DoNotOptimize(out.pixels.data());
      benchmark::ClobberMemory();
    }
    const double composed = ThreadSeconds();
    copying += copied - start;
    composing += composed - copied;
    state.SetIterationTime(composed - copied);
  }
  state.counters["frame_ms"] = frames > 0 ? composing * 1e3 / double(frames) : 0;
  state.counters["copies"] = copying > 0 ? composing / copying : 0;
}

void Reveal(benchmark::State& state, int pattern, Size size) {
  const Frame from = RandomFrame(size, 1), to = RandomFrame(size, 2);
  Frame out = RandomFrame(size, 3);
  AgainstCopies(state, from, to, out, [&](double p) { page_engine::ComposeReveal(pattern, from, to, p, 77, out); });
}

void Fade(benchmark::State& state, Size size) {
  const Frame from = RandomFrame(size, 1), to = RandomFrame(size, 2);
  Frame out = RandomFrame(size, 3);
  AgainstCopies(state, from, to, out, [&](double p) { page_engine::ComposeBlend(from, to, p, out); });
}

void FadeKernel(benchmark::State& state, const page_engine::PixelKernels* kernels, Size size) {
  const Frame from = RandomFrame(size, 1), to = RandomFrame(size, 2);
  Frame out = RandomFrame(size, 3);
  int64_t i = 0;
  for (auto _ : state) {
    kernels->blend(from.pixels.data(), to.pixels.data(), out.pixels.data(), out.pixels.size(),
                   page_engine::BlendWeight(ProgressAt(i++)));
    benchmark::DoNotOptimize(out.pixels.data());
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  for (const Size& size : kSizes) {
    benchmark::RegisterBenchmark(("copy/" + size.Name()).c_str(), FrameCopy, size)->Unit(benchmark::kMillisecond);
    for (int n = 0; n < page_engine::kRevealPatternCount; ++n) {
      std::string name = std::to_string(n);
      if (name.size() < 2) name = "0" + name;
      name = "reveal/" + name + " " + page_engine::FindRevealPattern(n)->name + "/" + size.Name();
      benchmark::RegisterBenchmark(name.c_str(), Reveal, n, size)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("fade/" + size.Name()).c_str(), Fade, size)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Every table this processor runs.
    for (const page_engine::PixelKernels* kernels : page_engine::SupportedPixelKernels()) {
      benchmark::RegisterBenchmark((std::string("fade kernel ") + kernels->name + "/" + size.Name()).c_str(),
                                   FadeKernel, kernels, size)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
