#include "page_engine/photo_row_pipeline.h"

#include <cstring>

namespace page_engine {

PhotoRowPipeline::PhotoRowPipeline(int rowWidth, int slots)
    : width_(rowWidth), slots_(slots), rows_(size_t(rowWidth) * size_t(slots)) {}

uint32_t* PhotoRowPipeline::NextSlot() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return finished_ || produced_ - consumed_ < slots_; });
  if (finished_) return nullptr;
  return rows_.data() + size_t(produced_ % slots_) * size_t(width_);
}

void PhotoRowPipeline::Publish() {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    ++produced_;
    wake = produced_ - consumed_ == kBatch || produced_ - consumed_ == slots_;
  }
  if (wake) changed_.notify_all();
}

void PhotoRowPipeline::Complete() {
  {
    std::lock_guard lock(mutex_);
    complete_ = true;
  }
  changed_.notify_all();
}

void PhotoRowPipeline::Fail() {
  {
    std::lock_guard lock(mutex_);
    failed_ = true;
  }
  changed_.notify_all();
}

bool PhotoRowPipeline::NextRow(uint32_t* row) {
  std::unique_lock lock(mutex_);
  // A whole batch, or fewer when no more can come: the producer failed, the photo's last rows are
  // in, or the ring is full.
  changed_.wait(lock, [this] {
    const long long ready = produced_ - consumed_;
    return failed_ || ready >= kBatch || ready == slots_ || (ready > 0 && complete_);
  });
  if (produced_ == consumed_) return false;  // failed, nothing left
  // The slot stays the producer's to skip until consumed_ moves on, so it can be read unlocked.
  const uint32_t* slot = rows_.data() + size_t(consumed_ % slots_) * size_t(width_);
  lock.unlock();
  std::memcpy(row, slot, size_t(width_) * sizeof(uint32_t));
  lock.lock();
  ++consumed_;
  const bool wake = slots_ - (produced_ - consumed_) == kBatch;
  lock.unlock();
  if (wake) changed_.notify_all();
  return true;
}

void PhotoRowPipeline::Finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

}  // namespace page_engine
