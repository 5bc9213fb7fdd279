// The show's temporary names on Wine: fresh names in the user's temporary directory, no file left.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>
#include <vector>

#include "slideshow/run_guard/win/temp_file_name.h"
#include "ui/file_stream.h"

namespace {

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(MakeTempFileName, GivesAFreshNameInTheTempDirectoryAndLeavesNoFile) {
  const std::string directory = slideshow::TemporaryFolder();
  // A name already taken in the folder: the platform's numbering passes over it.
  const std::string taken = slideshow::MakeTempFileName("tmp");
  ui::SaveBytesToFile(taken, std::vector<uint8_t>{1});
  const std::string jpg = slideshow::MakeTempFileName("jpg");
  const std::string htm = slideshow::MakeTempFileName("htm");
  DeleteFileA(taken.c_str());
  EXPECT_NE(jpg.substr(0, jpg.size() - 3), taken.substr(0, taken.size() - 3)) << "a name in use is not given again";
  for (const std::string& path : {jpg, htm}) {
    ASSERT_EQ(path.rfind(directory, 0), 0u) << path;
    const std::string name = path.substr(directory.size());
    EXPECT_TRUE(std::regex_match(name, std::regex("ins[0-9A-Fa-f]{1,4}\\.(jpg|htm)"))) << name;
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(path.substr(0, path.size() - 3) + "tmp")) << "the reservation file is deleted";
  }
}
