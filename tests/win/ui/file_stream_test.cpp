// Writing a whole file for exclusive use, as the show writes its pages and photographs.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ui/file_stream.h"
#include "ui/ui_error.h"
#include "ui/win_handles.h"

namespace {

// Writes a file with ui::SaveBytesToFile and reads it back in binary mode to compare the bytes,
// then checks the two ways it must fail: a file already held open and a folder that does not
// exist.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SaveBytesToFile, WritesExactlyAndRefusesAFileHeldOpen) {
  const test_support::TempFolder folder("dusk-file-stream");
  const std::string path = folder.Path("page.bin");
  const std::vector<uint8_t> first = {0, 1, 2, 255, '\r', '\n'};
  ui::SaveBytesToFile(path, first);
  EXPECT_EQ(ReadAll(path), first);
  // Shorter than the first content, so bytes left over from it would show up in the comparison.
  const std::vector<uint8_t> shorter = {9};
  ui::SaveBytesToFile(path, shorter);
  EXPECT_EQ(ReadAll(path), shorter) << "an existing file is emptied first";
  {
    // Sharing for reading and writing is granted here, so the failure below must come from the
    // writer's own demand for exclusive use.
    ui::UniqueFile holder(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_THROW(ui::SaveBytesToFile(path, first), ui::UiError) << "opened for exclusive use";
  }
  DeleteFileA(path.c_str());
  EXPECT_THROW(ui::SaveBytesToFile("Z:\\no such folder\\x\\page.htm", first), ui::UiError);
}
