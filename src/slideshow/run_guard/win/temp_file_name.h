#pragma once
#include <string>

namespace slideshow {

// The user's temporary directory as the platform gives it, with its trailing backslash (it may be a
// UNC or \\?\ path). Throws ui::UiError when the platform gives none.
std::string TemporaryFolder();

// A fresh path in the user's temporary directory, named like ins1A2B.<extension>: the platform makes
// (and so reserves) a unique ins1A2B.TMP, which is deleted again and given the extension instead.
// Throws ui::UiError when the platform gives no temporary directory or name.
std::string MakeTempFileName(const std::string& extension);

// Deletes the file, read-only or not; a file that is already gone (or an empty path) is no failure,
// and a file that cannot be deleted is left where it is.
void DeleteTemporaryFile(const std::string& path);

}  // namespace slideshow
