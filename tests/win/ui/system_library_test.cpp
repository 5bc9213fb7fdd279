// Libraries that are no known DLLs come from the system folder only: one lying beside the program
// is never loaded, neither by the loader nor, once the search is narrowed, by a plain load.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/password_doubles.h"
#include "ui/system_library.h"

using saver_test::InstalledSystemLibrary;

namespace {

// A test double built beside this program and found nowhere else.
constexpr wchar_t kBesideTheProgram[] = L"password_cpl_without_entry.dll";

std::wstring ModuleFolder(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring SystemFolderW() {
  wchar_t path[MAX_PATH] = {};
  return std::wstring(path, GetSystemDirectoryW(path, MAX_PATH));
}

bool SameFolder(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

TEST(SystemLibrary, LoadsASystemLibraryFromTheSystemFolderAndFindsItsEntryPoints) {
  const ui::SystemLibrary winmm(L"winmm.dll");
  ASSERT_TRUE(winmm);
  using TimeProc = DWORD(WINAPI*)();
  EXPECT_NE(winmm.Find<TimeProc>("timeGetTime"), nullptr);
  EXPECT_EQ(winmm.Find<TimeProc>("NoSuchEntryPoint"), nullptr);
  EXPECT_TRUE(SameFolder(ModuleFolder(GetModuleHandleW(L"winmm.dll")), SystemFolderW()));
}

TEST(SystemLibrary, LoadsAFileThatLiesInTheSystemFolder) {
  InstalledSystemLibrary installed("password_cpl_without_entry.dll", "dusk_in_system_folder.dll");
  const ui::SystemLibrary library(L"dusk_in_system_folder.dll");
  EXPECT_TRUE(library);
}

TEST(SystemLibrary, NeverLoadsALibraryBesideTheProgram) {
  // The plain search would take it from the program's folder: the test can tell the difference.
  HMODULE plain = LoadLibraryW(kBesideTheProgram);
  ASSERT_NE(plain, nullptr) << "the double is not beside the test program";
  FreeLibrary(plain);

  const ui::SystemLibrary library(kBesideTheProgram);
  EXPECT_FALSE(library);
  EXPECT_EQ(library.Find<FARPROC>("DllMain"), nullptr);
  EXPECT_FALSE(ui::SystemLibrary(L"dusk_no_such_library.dll"));
}

// Each test runs in a process of its own: narrowing the search here changes no other test.
TEST(SystemLibrary, NarrowedSearchKeepsEveryLaterLoadOutOfTheProgramsFolder) {
  ui::NarrowLibrarySearchToSystem();
  EXPECT_EQ(LoadLibraryW(kBesideTheProgram), nullptr);
  // The system's own libraries still load by name.
  HMODULE system = LoadLibraryW(L"version.dll");
  EXPECT_NE(system, nullptr);
  if (system) FreeLibrary(system);
}

}  // namespace
