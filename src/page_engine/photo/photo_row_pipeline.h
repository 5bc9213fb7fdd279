#pragma once
// A photo that decodes on one thread only (no restart markers to cut it at, or progressive),
// resampled on the band pool while it decodes: one thread reads the decoder's rows into a ring,
// and the others resample bands of the region from the rows already there. The navigation then
// takes about the decode alone, where decoding and then resampling would take both in turn.
// The bands together are bit for bit ResamplePhotoRows on one thread.
#include "page_engine/photo/photo_decoder.h"
#include "page_engine/photo/photo_resampler.h"
#include "page_engine/threads/band_pool.h"

namespace page_engine {

// Whether the region is worth resampling on the pool while the photo decodes: the pool has
// workers, and the region holds at least four times `pixelsPerBand` and makes two bands or more.
// It is resampled in bands of about a quarter of `pixelsPerBand` (resampling alone is less work
// than a band decoded and resampled), at least a row each.
bool WorthResamplingWhileDecoding(TargetRegion region, const PhotoThreads& threads);

// As ResamplePhotoRows, with `rows` read on one thread at a time (not always the calling one) and
// the resampling shared out on the pool. False when the source fails or memory runs out; the sink
// is then undefined.
bool ResamplePhotoRowsWhileDecoding(PhotoRowSource& rows, PhotoSize sourceSize, TargetSize target,
                                    TargetRegion region, const PixelSink& sink, const PhotoThreads& threads);

}  // namespace page_engine
