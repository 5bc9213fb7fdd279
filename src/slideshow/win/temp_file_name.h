#pragma once
#include <string>

namespace slideshow {

// A fresh path in the user's temporary directory, named like ins1A2B.<extension>: the platform makes
// (and so reserves) a unique ins1A2B.TMP, which is deleted again and given the extension instead.
// Throws ui::UiError when the platform gives no temporary directory or name.
std::string MakeTempFileName(const std::string& extension);

}  // namespace slideshow
