#include "page_engine/page/page_file.h"

#include <algorithm>
#include <fstream>

namespace page_engine {

std::optional<std::vector<uint8_t>> ReadLocalFile(const std::string& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  // The size is a hint only (the file may change meanwhile); reading stops at the real end.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in) return std::nullopt;
  if (size > 0 && uint64_t(size) > maxBytes) return std::nullopt;
  // One byte more than the size seen, so that the read which finds the end still fits: growing the
  // buffer there would copy the whole file into fresh memory.
  if (size > 0) bytes.reserve(size_t(size) + 1);
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    const size_t have = bytes.size();
    if (have > maxBytes) return std::nullopt;
    size_t want = std::min(kChunk, maxBytes + 1 - have);
    if (bytes.capacity() > have) want = std::min(want, bytes.capacity() - have);
    bytes.resize(have + want);
    in.read(reinterpret_cast<char*>(bytes.data() + have), std::streamsize(want));
    const size_t got = size_t(in.gcount());
    bytes.resize(have + got);
    if (in.bad()) return std::nullopt;
    if (in.eof()) break;
    if (!in) return std::nullopt;
  }
  if (bytes.size() > maxBytes) return std::nullopt;
  return bytes;
}

}  // namespace page_engine
