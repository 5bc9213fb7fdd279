// Reading a page's files whole, up to a cap.
#include "page_engine/page/page_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/page_test_support.h"
#include "support/temp_folder.h"

namespace page_engine {
namespace {

TEST(PageFile, ReadsWholeFilesUpToTheCap) {
  test_support::TempFolder dir;
  const std::string path = dir.Path("f.bin");
  std::vector<uint8_t> bytes(200000);
  // 31 is odd, so the pattern runs through all 256 byte values before it repeats.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31);
  page_test::WriteFile(path, bytes);
  EXPECT_EQ(ReadLocalFile(path, bytes.size()), bytes);
  // The cap is inclusive, and one byte too few yields no value rather than a shortened file.
  EXPECT_FALSE(ReadLocalFile(path, bytes.size() - 1));
  EXPECT_FALSE(ReadLocalFile(dir.Path("missing"), 100));
  page_test::WriteFile(path, std::vector<uint8_t>{});
  // An empty file gives an empty vector, unlike the missing file's absent value.
  EXPECT_EQ(ReadLocalFile(path, 100), std::vector<uint8_t>{});
}

}  // namespace
}  // namespace page_engine
