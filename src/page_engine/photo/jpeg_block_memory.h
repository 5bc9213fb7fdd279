#pragma once
// libjpeg keeps every coefficient of a progressive (or multi-scan) photo in whole-image block
// arrays, allocated afresh for each decode. On Windows (and under Wine) a block that large comes
// straight from the system as untouched pages, and faulting them in costs more than the zeroing
// that follows (2 to 3 ms for a 1024 x 768 photo). These arrays instead live in memory the process
// keeps from one decode to the next, up to a cap, so a slide's photo reuses the pages of the one
// before, on whichever thread it is decoded. The coefficients, and so the pixels, are those
// libjpeg's own arrays would hold.
#include <array>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace page_engine {

// The block arrays of one decompressor, for one image.
class JpegBlockMemory {
 public:
  JpegBlockMemory() = default;
  // Gives the blocks back to the kept memory (when under the cap and larger than what it holds).
  ~JpegBlockMemory();
  JpegBlockMemory(const JpegBlockMemory&) = delete;
  JpegBlockMemory& operator=(const JpegBlockMemory&) = delete;

  // Serves the block arrays `info` asks for (after jpeg_create_decompress, before the header is
  // read). Arrays over info->mem->max_memory_to_use fail as libjpeg's own (JERR_NO_BACKING_STORE).
  // Takes info->client_data.
  void Install(j_decompress_ptr info);

 private:
  struct BlockArray {
    JDIMENSION blocksPerRow = 0;
    JDIMENSION rows = 0;
    JDIMENSION maxAccess = 0;
    size_t firstRow = 0;  // in rowPointers_
  };

  // libjpeg's memory manager methods; errors leave by the error manager's longjmp, so none of
  // them has an object with a destructor alive where it can raise one.
  static jvirt_barray_ptr Request(j_common_ptr info, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                  JDIMENSION rows, JDIMENSION maxAccess);
  static void Realize(j_common_ptr info);
  static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rowCount,
                            boolean writable);
  // False when memory runs out.
  bool Allocate();

  struct Block {  // a JBLOCK, which as an array type cannot be a vector's element
    JCOEF coefficients[DCTSIZE2];
  };
  static_assert(sizeof(Block) == sizeof(JBLOCK));
  friend struct KeptBlocks;

  std::vector<Block> blocks_;
  std::vector<JBLOCKROW> rowPointers_;
  std::array<BlockArray, MAX_COMPONENTS> arrays_{};
  size_t arrayCount_ = 0;
  void (*libraryRealize_)(j_common_ptr) = nullptr;
};

}  // namespace page_engine
