/*
 * Logs each navigation and, with readsFiles set, copies the file contents before returning;
 * otherwise both byte vectors stay empty.
 */
#include "support/fake_browser.h"

#include "support/temp_folder.h"

namespace test_support {

void FakeBrowser::Navigate(const std::string& path) {
  navigations.push_back(path);
  Visit visit{path, {}, {}};
  if (readsFiles) {
    visit.page = ReadFile(path);
    if (!photoPath.empty()) visit.photo = ReadFile(photoPath);
  }
  visits.push_back(std::move(visit));
}

}  // namespace test_support
