#pragma once
// A progressive JPEG decodes two to three times slower than the same picture coded sequentially:
// each of its scans is a pass over the whole photo. libjpeg recodes one into the other without loss
// (the DCT coefficients stay as they are, so the decoded pixels are the same, bit for bit). The
// show's photographs are the same few files over and over, so the saver recodes its progressive
// ones once, on a thread of its own as it starts, and every decode of them from then on reads the
// recoding: a navigation nobody announced (the first slide of a round) decodes fast too.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "page_engine/photo/photo_decoder.h"

namespace page_engine {

// The sequential recoding of a progressive `jpeg` (optimised Huffman tables, no metadata, a restart
// marker after every row of MCUs, so that it decodes in bands); nullopt for a sequential file and
// for one that does not decode within `limits` (damaged, truncated, too large), which then fails
// as it would have.
std::optional<std::vector<uint8_t>> RecodeSequentially(std::span<const uint8_t> jpeg, const PhotoLimits& limits = {});

// The recodings known to the process. Safe from any thread.
class PhotoRecodings {
 public:
  // The recoding of these bytes (known by a 128-bit digest); null when none is known.
  static std::shared_ptr<const std::vector<uint8_t>> Find(std::span<const uint8_t> jpeg);
  // Recodes a progressive `jpeg` not known yet and keeps the recoding (the oldest ones give way
  // beyond 16 MiB). Slow, a decode and an encode: for a thread that can wait.
  static void Learn(std::span<const uint8_t> jpeg);
};

// Learns the recodings of `photos` on a thread of its own, while a show starts: then even a
// photograph's first sight decodes fast. The bytes must outlive the object. Its end lets the photo
// under way finish and leaves the rest; without a thread to run on, nothing is learned.
class PhotoRecodingAhead {
 public:
  explicit PhotoRecodingAhead(std::vector<std::span<const uint8_t>> photos);
  ~PhotoRecodingAhead();
  PhotoRecodingAhead(const PhotoRecodingAhead&) = delete;
  PhotoRecodingAhead& operator=(const PhotoRecodingAhead&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace page_engine
