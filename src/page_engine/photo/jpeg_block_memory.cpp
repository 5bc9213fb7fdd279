#include "page_engine/photo/jpeg_block_memory.h"

#include <jerror.h>

#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace page_engine {
namespace {

// Kept past a decode: the show's photos need 2.4 MB; a camera-size progressive photo's arrays
// are given back at once.
constexpr size_t kMaxKeptBytes = size_t(16) << 20;

JpegBlockMemory& Of(j_common_ptr info) { return *static_cast<JpegBlockMemory*>(info->client_data); }

}  // namespace

// One store for the process: a page drawn ahead on another thread reuses the memory of the decode
// before it instead of keeping memory of its own. A decode that finds the store taken by another
// under way allocates its own.
struct KeptBlocks {
  static inline std::mutex lock;
  static inline std::vector<JpegBlockMemory::Block> blocks;

  static std::vector<JpegBlockMemory::Block> Take() {
    const std::lock_guard<std::mutex> hold(lock);
    return std::move(blocks);
  }
};

JpegBlockMemory::~JpegBlockMemory() {
  if (blocks_.size() * sizeof(Block) > kMaxKeptBytes) return;
  std::vector<Block> released;  // freed outside the lock
  const std::lock_guard<std::mutex> hold(KeptBlocks::lock);
  if (blocks_.size() > KeptBlocks::blocks.size()) {
    released = std::exchange(KeptBlocks::blocks, std::move(blocks_));
  }
}

void JpegBlockMemory::Install(j_decompress_ptr info) {
  info->client_data = this;
  libraryRealize_ = info->mem->realize_virt_arrays;
  info->mem->request_virt_barray = Request;
  info->mem->realize_virt_arrays = Realize;
  info->mem->access_virt_barray = Access;
}

jvirt_barray_ptr JpegBlockMemory::Request(j_common_ptr info, int, boolean, JDIMENSION blocksPerRow, JDIMENSION rows,
                                          JDIMENSION maxAccess) {
  JpegBlockMemory& memory = Of(info);
  if (memory.arrayCount_ == memory.arrays_.size()) ERREXIT(info, JERR_VIRTUAL_BUG);
  BlockArray& array = memory.arrays_[memory.arrayCount_++];
  array = BlockArray{blocksPerRow, rows, maxAccess, 0};
  return reinterpret_cast<jvirt_barray_ptr>(&array);
}

bool JpegBlockMemory::Allocate() {
  size_t blocks = 0, rows = 0;
  for (size_t i = 0; i < arrayCount_; ++i) {
    arrays_[i].firstRow = rows;
    blocks += size_t(arrays_[i].blocksPerRow) * arrays_[i].rows;
    rows += arrays_[i].rows;
  }
  try {
    if (blocks_.empty()) blocks_ = KeptBlocks::Take();
    if (blocks_.size() < blocks) {
      blocks_ = std::vector<Block>();  // the old pages go before the new ones are taken
      blocks_.resize(blocks);          // zeroed
    } else if (blocks) {               // a photo without block arrays may find no kept memory at all
      std::memset(blocks_.data(), 0, blocks * sizeof(Block));  // libjpeg's arrays start zeroed too
    }
    rowPointers_.resize(rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
  JBLOCKROW next = reinterpret_cast<JBLOCKROW>(blocks_.data());
  for (size_t i = 0; i < arrayCount_; ++i) {
    for (JDIMENSION r = 0; r < arrays_[i].rows; ++r, next += arrays_[i].blocksPerRow) {
      rowPointers_[arrays_[i].firstRow + r] = next;
    }
  }
  return true;
}

void JpegBlockMemory::Realize(j_common_ptr info) {
  JpegBlockMemory& memory = Of(info);
  size_t bytes = 0;
  for (size_t i = 0; i < memory.arrayCount_; ++i) {
    bytes += size_t(memory.arrays_[i].blocksPerRow) * memory.arrays_[i].rows * sizeof(Block);
  }
  const long limit = info->mem->max_memory_to_use;
  if (limit > 0 && bytes > size_t(limit)) ERREXIT(info, JERR_NO_BACKING_STORE);
  if (!memory.Allocate()) ERREXIT1(info, JERR_OUT_OF_MEMORY, 5);
  memory.libraryRealize_(info);  // whatever else the library asked for
}

JBLOCKARRAY JpegBlockMemory::Access(j_common_ptr info, jvirt_barray_ptr pointer, JDIMENSION startRow,
                                    JDIMENSION rowCount, boolean) {
  JpegBlockMemory& memory = Of(info);
  const auto* array = reinterpret_cast<const BlockArray*>(pointer);
  if (memory.rowPointers_.empty() || size_t(startRow) + rowCount > array->rows || rowCount > array->maxAccess) {
    ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
  }
  return memory.rowPointers_.data() + array->firstRow + startRow;
}

}  // namespace page_engine
