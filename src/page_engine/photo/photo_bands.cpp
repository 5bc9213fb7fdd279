#include "page_engine/photo/photo_bands.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "page_engine/photo/jpeg_row_source.h"

namespace page_engine {
namespace {

constexpr int kMostBands = 16;

// Rows [first, end): of the decoded photo, or MCU rows of a slice.
struct RowSpan {
  int first = 0;
  int end = 0;
};

int RowsPerMcuRow(const PhotoBandJob& job) { return job.slices.McuHeight() * job.scaleNumerator / 8; }

// The decoded rows [first, end) the region's rows [top, bottom) are made of.
RowSpan SourceRowsOf(const PhotoBandJob& job, const PhotoResampling* resampling, int top, int bottom) {
  if (!resampling) return {int(job.region.top) + top, int(job.region.top) + bottom};
  const PhotoResampling::Rows rows = resampling->SourceRowsOf(top, bottom);
  return {rows.first, rows.end};
}

// The slice holding the decoded rows `needed`: one MCU row more on each side, rounded out to whole
// restart intervals.
RowSpan SliceOf(const PhotoBandJob& job, RowSpan needed) {
  const int mcuRows = job.slices.McuRows(), interval = job.slices.RowsPerInterval();
  const int rowsPerMcuRow = RowsPerMcuRow(job);
  RowSpan slice{std::max(0, needed.first / rowsPerMcuRow - 1),
                std::min(mcuRows, (needed.end + rowsPerMcuRow - 1) / rowsPerMcuRow + 1)};
  slice.first -= slice.first % interval;
  slice.end = std::min(mcuRows, (slice.end + interval - 1) / interval * interval);
  return slice;
}

// A decompressor started on the slice of MCU rows `rows`, its output as the whole photo's; false
// when the slice does not decode so.
bool StartSlice(const PhotoBandJob& job, const std::vector<uint8_t>& slice, RowSpan rows, JpegDecompressor& d,
                bool& cmyk) {
  if (!d.ReadHeader(slice)) return false;
  jpeg_decompress_struct& info = d.Info();
  const std::optional<bool> cmykOutput = SetPixelOutput(info);
  if (!cmykOutput) return false;
  cmyk = *cmykOutput;
  info.scale_num = unsigned(job.scaleNumerator);
  info.scale_denom = 8;
  if (!d.CalculateOutputSize()) return false;
  const int64_t height = std::min<int64_t>(int64_t(rows.end) * RowsPerMcuRow(job), job.decoded.height) -
                         int64_t(rows.first) * RowsPerMcuRow(job);
  if (int(info.output_width) != job.decoded.width || info.output_components != 4 || info.output_height != height) {
    return false;
  }
  info.mem->max_memory_to_use = job.limits.maxDecoderMemory;
  return d.Start();
}

// Decodes the MCU rows `rows` and drops them: the whole-file decode reads through the rows above
// the region, so damage there is no picture here too.
bool CheckRows(const PhotoBandJob& job, RowSpan rows) {
  const std::vector<uint8_t> slice = job.slices.Slice(rows.first, rows.end);
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, job.limits.maxScans);
  bool cmyk = false;
  if (!StartSlice(job, slice, rows, d, cmyk)) return false;
  std::vector<uint32_t> row(size_t(job.decoded.width));
  for (JDIMENSION y = 0; y < d.Info().output_height; ++y) {
    if (!ReadRow(d, row.data())) return false;
  }
  return d.Finish();  // data left over before the end, as before a restart marker, is damage too
}

bool DrawBand(const PhotoBandJob& job, const PhotoResampling* resampling, int top, int bottom) {
  const RowSpan needed = SourceRowsOf(job, resampling, top, bottom);
  const RowSpan rowsOfSlice = SliceOf(job, needed);
  const std::vector<uint8_t> slice = job.slices.Slice(rowsOfSlice.first, rowsOfSlice.end);
  JpegDecompressor d(JpegDecompressor::Warnings::Fail, job.limits.maxScans);
  bool cmyk = false;
  if (!StartSlice(job, slice, rowsOfSlice, d, cmyk)) return false;
  const int sliceTop = rowsOfSlice.first * RowsPerMcuRow(job);
  if (sliceTop + int(d.Info().output_height) < needed.end) return false;

  JpegRowSource rows(d, cmyk);
  if (resampling) return resampling->DrawRows(rows, sliceTop, top, bottom, job.sink);
  // Already the drawn size: the rows above the band's dropped, its rows copied (decoded straight
  // into the sink where they are as wide).
  const bool direct = job.region.left == 0 && job.region.width == job.decoded.width;
  std::vector<uint32_t> row(size_t(job.decoded.width));
  for (int y = sliceTop; y < needed.first; ++y) {
    if (!rows.NextRow(row.data())) return false;
  }
  for (int y = top; y < bottom; ++y) {
    uint32_t* out = job.sink.Row(y);
    if (!rows.NextRow(direct ? out : row.data())) return false;
    const uint32_t* in = direct ? out : row.data() + job.region.left;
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
  const int64_t wanted = work / std::max<int64_t>(1, threads.pixelsPerBand);
  if (wanted < 2) return int(wanted);
  // A whole number of bands for each thread drawing (the workers and the caller): one band more
  // would be drawn after all the others, by one thread alone.
  const int64_t drawing = threads.pool->Workers() + 1;
  const int64_t most = std::max<int64_t>(2, kMostBands / drawing * drawing);
  const int64_t even = std::max<int64_t>(2, (wanted + drawing - 1) / drawing * drawing);
  return int(std::min<int64_t>({even, most, region.height}));
}

bool DecodePhotoInBands(const PhotoBandJob& job, int bands, BandPool& pool, BandPool::Urgency urgency) {
  std::shared_ptr<const PhotoResampling> resampling;
  if (job.decoded.width != job.target.width || job.decoded.height != job.target.height) {
    resampling = PhotoResampling::Plan(job.decoded, job.target, job.region);
    if (!resampling) return false;
  }
  // The rows above the region in bands of their own, about as many MCU rows as the others.
  const RowSpan above{0, SliceOf(job, SourceRowsOf(job, resampling.get(), 0, 1)).first};
  const int interval = job.slices.RowsPerInterval();
  const int checkRows = std::max(interval, (job.slices.McuRows() / bands + interval - 1) / interval * interval);
  const int checks = (above.end + checkRows - 1) / checkRows;

  std::atomic<bool> failed{false};
  pool.Run(
      checks + bands,
      [&](int band) {
        if (failed.load(std::memory_order_relaxed)) return;  // no picture anyway
        if (band < checks) {
          if (!CheckRows(job, {band * checkRows, std::min(above.end, (band + 1) * checkRows)})) failed = true;
          return;
        }
        band -= checks;
        const int top = int(int64_t(job.region.height) * band / bands);
        const int bottom = int(int64_t(job.region.height) * (band + 1) / bands);
        if (!DrawBand(job, resampling.get(), top, bottom)) failed = true;
      },
      urgency);
  return !failed;
}

}  // namespace page_engine
