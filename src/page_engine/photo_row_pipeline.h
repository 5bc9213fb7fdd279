#pragma once
// Hands decoded rows from the thread that decodes them to a thread that resamples them, through a
// small ring of row buffers. Decoding a large photo is bound by libjpeg's entropy decoder, which
// cannot be split; running the resampler beside it hides the resampler's time (a 6000 x 4000 photo
// for a 4K screen: about a fifth of the navigation).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "page_engine/photo_resampler.h"

namespace page_engine {

class PhotoRowPipeline : public PhotoRowSource {
 public:
  PhotoRowPipeline(int rowWidth, int slots);

  // Producer side. The buffer for the next row, or nullptr once the consumer has finished (it
  // needs no more rows, or failed). Waits while every slot is full.
  uint32_t* NextSlot();
  // The row in the slot from NextSlot is complete.
  void Publish();
  // Every row of the photo has been published.
  void Complete();
  // No further rows will come (the decoder failed): the consumer fails once it has the rows
  // published before.
  void Fail();

  // Consumer side: the next row, in order; false after Fail.
  bool NextRow(uint32_t* row) override;
  // The consumer needs no more rows; the producer stops.
  void Finish();

 private:
  // Each side wakes the other only once a batch of rows (or of free slots) is ready, not per row.
  static constexpr int kBatch = 8;

  const int width_;
  const int slots_;
  std::vector<uint32_t> rows_;
  std::mutex mutex_;
  std::condition_variable changed_;
  long long produced_ = 0;
  long long consumed_ = 0;
  bool failed_ = false;
  bool complete_ = false;
  bool finished_ = false;
};

}  // namespace page_engine
