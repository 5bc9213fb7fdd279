/*
 * Makes a directory under the system's temporary path that lives as long as its object, and moves
 * whole files in and out as raw bytes. The constructor leaves folder_ naming a directory it
 * created itself, or throws; the destructor deletes that tree. Both WriteFile overloads go through
 * WriteBytes, whose binary mode keeps line ends unchanged.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace test_support {

TempFolder::TempFolder(const std::string& prefix) {
  std::random_device seed;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    folder_ = base / (prefix + "-" + std::to_string(seed()));
    // True only for a newly made directory: a name already taken gives false and another number is
    // drawn, so the destructor cannot delete somebody else's folder.
    if (std::filesystem::create_directories(folder_)) return;
  }
  throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempFolder::~TempFolder() {
  std::error_code ignored;  // a leftover folder under the temporary directory harms no test
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempFolder::Path(const std::string& file) const { return (folder_ / file).string(); }

namespace {

void WriteBytes(const std::string& path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, std::streamsize(size));
  // Closing flushes the buffer, so a late write failure shows in the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteFile(const std::string& path, const std::string& text) { WriteBytes(path, text.data(), text.size()); }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
