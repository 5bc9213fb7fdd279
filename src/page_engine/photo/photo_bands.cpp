#include "page_engine/photo/photo_bands.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "page_engine/photo/jpeg_row_source.h"

namespace page_engine {
namespace {

constexpr int kMostBands = 16;

// The decoded rows [first, end) a band needs.
struct SourceRows {
  int first = 0;
  int end = 0;
};

bool DrawBand(const PhotoBandJob& job, const PhotoResampling* resampling, int top, int bottom) {
  SourceRows needed;
  if (resampling) {
    const PhotoResampling::Rows rows = resampling->SourceRowsOf(top, bottom);
    needed = {rows.first, rows.end};
  } else {
    needed = {int(job.region.top) + top, int(job.region.top) + bottom};
  }
  // One MCU row more on each side, rounded out to whole restart intervals.
  const JpegRestartSlices& slices = job.slices;
  const int mcuRows = slices.McuRows(), interval = slices.RowsPerInterval();
  const int rowsPerMcuRow = slices.McuHeight() * job.scaleNumerator / 8;
  int firstMcuRow = std::max(0, needed.first / rowsPerMcuRow - 1);
  int endMcuRow = std::min(mcuRows, (needed.end + rowsPerMcuRow - 1) / rowsPerMcuRow + 1);
  firstMcuRow -= firstMcuRow % interval;
  endMcuRow = std::min(mcuRows, (endMcuRow + interval - 1) / interval * interval);

  const std::vector<uint8_t> slice = slices.Slice(firstMcuRow, endMcuRow);
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, job.limits.maxScans);
  if (!d.ReadHeader(slice)) return false;
  jpeg_decompress_struct& info = d.Info();
  const std::optional<bool> cmyk = SetPixelOutput(info);
  if (!cmyk) return false;
  info.scale_num = unsigned(job.scaleNumerator);
  info.scale_denom = 8;
  if (!d.CalculateOutputSize()) return false;
  const int sliceTop = firstMcuRow * rowsPerMcuRow;
  if (int(info.output_width) != job.decoded.width || info.output_components != 4 ||
      sliceTop + int(info.output_height) < needed.end) {
    return false;
  }
  info.mem->max_memory_to_use = job.limits.maxDecoderMemory;
  if (!d.Start()) return false;

  JpegRowSource rows(d, *cmyk);
  if (resampling) return resampling->DrawRows(rows, sliceTop, top, bottom, job.sink);
  // Already the drawn size: the band's rows copied, the rows above them dropped.
  std::vector<uint32_t> row(size_t(job.decoded.width));
  for (int y = sliceTop; y < needed.first; ++y) {
    if (!rows.NextRow(row.data())) return false;
  }
  for (int y = top; y < bottom; ++y) {
    if (!rows.NextRow(row.data())) return false;
    uint32_t* out = job.sink.Row(y);
    const uint32_t* in = row.data() + job.region.left;
    for (int x = 0; x < job.region.width; ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
  return true;
}

}  // namespace

int PhotoBandsWorthIt(PhotoSize decoded, TargetSize target, TargetRegion region, const PhotoThreads& threads) {
  if (!threads.pool || threads.pool->Workers() <= 0) return 0;
  // The decoded rows under the region, and the pixels resampled from them.
  const int64_t decodedRows = std::max<int64_t>(1, int64_t(decoded.height) * region.height / target.height);
  const int64_t work = int64_t(decoded.width) * decodedRows +
                       (decoded.width == target.width && decoded.height == target.height
                            ? 0
                            : int64_t(region.width) * region.height);
  return int(std::min<int64_t>({work / std::max<int64_t>(1, threads.pixelsPerBand), kMostBands, region.height}));
}

bool DecodePhotoInBands(const PhotoBandJob& job, int bands, BandPool& pool, BandPool::Urgency urgency) {
  std::unique_ptr<const PhotoResampling> resampling;
  if (job.decoded.width != job.target.width || job.decoded.height != job.target.height) {
    resampling = PhotoResampling::Plan(job.decoded, job.target, job.region);
    if (!resampling) return false;
  }
  std::atomic<bool> failed{false};
  pool.Run(
      bands,
      [&](int band) {
        if (failed.load(std::memory_order_relaxed)) return;  // no picture anyway
        const int top = int(int64_t(job.region.height) * band / bands);
        const int bottom = int(int64_t(job.region.height) * (band + 1) / bands);
        if (!DrawBand(job, resampling.get(), top, bottom)) failed = true;
      },
      urgency);
  return !failed;
}

}  // namespace page_engine
