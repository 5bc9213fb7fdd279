#pragma once
// A large photo decoded and resampled in horizontal bands of the drawn region, on a band pool:
// each band decodes only the MCU rows it needs, from a JPEG of its own cut at the file's restart
// markers (see JpegRestartSlices), with one MCU row more above and below where the photo has
// them, so that the decoder's upsampled chroma at the band's edges is what the whole-file decode
// makes; those rows are then dropped. The bands together are bit for bit the whole-file decode,
// and no band holds more of the photo than its own rows. The rows above the region, which the
// whole-file decode reads through, are decoded and dropped on bands of their own: damage there is
// no picture either way.
#include <cstdint>
#include <span>

#include "page_engine/photo/jpeg_restart_slices.h"
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/photo/photo_resampler.h"
#include "page_engine/threads/band_pool.h"

namespace page_engine {

struct PhotoBandJob {
  const JpegRestartSlices& slices;
  int scaleNumerator = 8;   // the DCT scale of the whole-file decode
  PhotoSize decoded;        // the whole photo's size at that scale
  TargetSize target;
  TargetRegion region;
  const PixelSink& sink;    // the region's
  const PhotoLimits& limits;
};

// The bands worth cutting the region into (fewer than 2: not worth it; the photo then decodes in
// one go).
int PhotoBandsWorthIt(PhotoSize decoded, TargetSize target, TargetRegion region, const PhotoThreads& threads);

// Draws the job in `bands` bands (at least 2) on `pool`. False when a band does not decode
// (damaged data, memory); the sink is then undefined. Throws std::bad_alloc when memory runs out.
bool DecodePhotoInBands(const PhotoBandJob& job, int bands, BandPool& pool, BandPool::Urgency urgency);

}  // namespace page_engine
