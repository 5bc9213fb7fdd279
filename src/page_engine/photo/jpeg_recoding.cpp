#include "page_engine/photo/jpeg_recoding.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>

#include <jpeglib.h>

#include "page_engine/photo/jpeg_decompressor.h"
#include "page_engine/photo/jpeg_error_manager.h"

namespace page_engine {
namespace {

// libjpeg's compressor, its errors leaving by longjmp as JpegDecompressor's do: Write owns nothing
// with a destructor and reads no local after a jump; the destructor releases everything.
class JpegCompressor {
 public:
  JpegCompressor() {
    info_.err = errors_.Install(JpegErrorManager::Warnings::Ignore);
  }
  ~JpegCompressor() {
    if (created_) jpeg_destroy_compress(&info_);
    std::free(buffer_);  // jpeg_mem_dest's buffer
  }
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;

  // Writes the coefficients of `source` as a sequential file (the default scan, optimised tables),
  // with a restart marker after every row of MCUs: the rows between two markers decode on their
  // own, so a large photo can be decoded in bands on several threads.
  bool Write(jpeg_decompress_struct& source, jvirt_barray_ptr* coefficients) {
    if (setjmp(errors_.jump)) return false;
    created_ = true;
    jpeg_create_compress(&info_);
    jpeg_mem_dest(&info_, &buffer_, &size_);
    jpeg_copy_critical_parameters(&source, &info_);
    info_.optimize_coding = TRUE;
    info_.restart_in_rows = 1;
    jpeg_write_coefficients(&info_, coefficients);
    jpeg_finish_compress(&info_);
    return true;
  }
  std::span<const uint8_t> Bytes() const { return {buffer_, size_t(size_)}; }

 private:
  jpeg_compress_struct info_{};
  JpegErrorManager errors_{};
  unsigned char* buffer_ = nullptr;
  unsigned long size_ = 0;
  bool created_ = false;
};

// A progressive file may leave coefficients unsent or short of their last bits; its decoder then
// smooths the blocks, which a sequential file never asks for. Only a file that sent every bit of
// every coefficient decodes the same both ways.
bool EveryCoefficientComplete(const jpeg_decompress_struct& info) {
  for (int c = 0; c < info.num_components; ++c) {
    for (int k = 0; k < DCTSIZE2; ++k) {
      if (info.coef_bits[c][k] != 0) return false;  // -1: never sent; above 0: bits still to come
    }
  }
  return true;
}

// Kept: the photos of a show many times over.
constexpr size_t kKeptBytes = size_t(16) << 20;

// What a photo's bytes are known by: their size and two independent 64-bit hashes. The bytes
// themselves are not kept (at 4K the page view's memory has no room to spare). Two photos that
// matched by accident would take 2^-128; bytes made to match one shown before would show that one.
struct Digest {
  size_t size = 0;
  uint64_t words = 0;
  size_t library = 0;
  friend bool operator==(const Digest&, const Digest&) = default;
};

Digest DigestOf(std::span<const uint8_t> bytes) {
  Digest digest{
      bytes.size(), 0xCBF29CE484222325ull,
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))};
  // FNV-1a's step, eight bytes at a time.
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    digest.words = (digest.words ^ word) * 0x100000001B3ull;
  }
  for (; i < bytes.size(); ++i) digest.words = (digest.words ^ bytes[i]) * 0x100000001B3ull;
  return digest;
}

struct Known {
  Digest digest;
  std::shared_ptr<const std::vector<uint8_t>> recoded;
};

std::mutex& KnownLock() {
  static std::mutex lock;
  return lock;
}

std::deque<Known>& KnownRecodings() {
  static std::deque<Known> known;
  return known;
}

// Under the lock.
std::shared_ptr<const std::vector<uint8_t>> FindKnown(const Digest& digest) {
  for (const Known& known : KnownRecodings()) {
    if (known.digest == digest) return known.recoded;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<uint8_t>> RecodeSequentially(std::span<const uint8_t> jpeg, const PhotoLimits& limits) {
  try {
    JpegDecompressor d(JpegDecompressor::Warnings::Fail, limits.maxScans, JpegDecompressor::Blocks::Library);
    if (!d.ReadHeader(jpeg)) return std::nullopt;
    jpeg_decompress_struct& info = d.Info();
    // Only the colour spaces whose markers come out as they went in: a CMYK file would gain an
    // Adobe marker, and with it another reading of its inks.
    const bool photo = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_GRAYSCALE;
    if (!info.progressive_mode || !photo || !WithinPhotoLimits(info.image_width, info.image_height, limits)) {
      return std::nullopt;
    }
    info.mem->max_memory_to_use = limits.maxDecoderMemory;
    jvirt_barray_ptr* coefficients = d.ReadCoefficients();
    if (!coefficients || !EveryCoefficientComplete(info)) return std::nullopt;
    JpegCompressor recoding;
    if (!recoding.Write(info, coefficients)) return std::nullopt;
    return std::vector<uint8_t>(recoding.Bytes().begin(), recoding.Bytes().end());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::shared_ptr<const std::vector<uint8_t>> PhotoRecodings::Find(std::span<const uint8_t> jpeg) {
  // Only progressive photos are recoded. The header tells in microseconds; the digest of every
  // byte takes milliseconds for a large camera photo, on the way to its first frame.
  {
    JpegDecompressor d(JpegDecompressor::Warnings::Ignore, PhotoLimits{}.maxScans);
    if (!d.ReadHeader(jpeg) || !d.Info().progressive_mode) return nullptr;
  }
  const Digest digest = DigestOf(jpeg);
  const std::lock_guard<std::mutex> hold(KnownLock());
  return FindKnown(digest);
}

void PhotoRecodings::Learn(std::span<const uint8_t> jpeg) {
  try {
    const Digest digest = DigestOf(jpeg);
    {
      const std::lock_guard<std::mutex> hold(KnownLock());
      if (FindKnown(digest)) return;
    }
    std::optional<std::vector<uint8_t>> recoded = RecodeSequentially(jpeg);
    if (!recoded) return;
    Known known{digest, std::make_shared<const std::vector<uint8_t>>(std::move(*recoded))};
    const std::lock_guard<std::mutex> hold(KnownLock());
    if (FindKnown(digest)) return;  // learned meanwhile on another thread
    std::deque<Known>& all = KnownRecodings();
    all.push_back(std::move(known));
    size_t bytes = 0;
    for (const Known& k : all) bytes += k.recoded->size();
    while (all.size() > 1 && bytes > kKeptBytes) {
      bytes -= all.front().recoded->size();
      all.pop_front();
    }
  } catch (const std::bad_alloc&) {
    // Not kept: the photo decodes from its own bytes, only slower.
  }
}

PhotoRecodingAhead::PhotoRecodingAhead(std::vector<std::span<const uint8_t>> photos) {
  try {
    thread_ = std::thread([this, photos = std::move(photos)] {
      for (std::span<const uint8_t> photo : photos) {
        if (stop_) return;
        PhotoRecodings::Learn(photo);
      }
    });
  } catch (const std::system_error&) {
    // No thread: the photos decode from their own bytes until the show has recoded them.
  }
}

PhotoRecodingAhead::~PhotoRecodingAhead() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace page_engine
