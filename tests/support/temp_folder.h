#pragma once
// A fresh folder under the system's temporary directory for one test, removed with its files at
// the end, and whole-file reading and writing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class TempFolder {
 public:
  // `prefix` names the folder (a random number follows), so a leftover one says whose it was.
  explicit TempFolder(const std::string& prefix = "dusk-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The full path of `file` inside the folder (with the platform's separator).
  std::string Path(const std::string& file) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// Create or replace the file with exactly these bytes; throw std::runtime_error when they cannot.
void WriteFile(const std::string& path, const std::string& text);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace test_support
