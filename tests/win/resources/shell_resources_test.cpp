// What the shell and the display settings read from a screen saver: icon, title, manifest, version.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "resource_bytes.h"
#include "resource_ids.h"

namespace {

#pragma pack(push, 2)
struct GroupIconHeader {
  WORD reserved;
  WORD type;  // 1 = icon
  WORD count;
};
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colour_count;  // 0 for 256 colours
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD icon_id;  // RT_ICON resource of the image
};
#pragma pack(pop)

BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR first) {
  *reinterpret_cast<LPSTR*>(first) = name;
  return FALSE;
}

TEST(resources_icon, TheFirstIconIs100WithOne32By32ImageOf256Colours) {
  LPSTR first = nullptr;
  EnumResourceNamesA(GetModuleHandleA(nullptr), RT_GROUP_ICON, TakeFirstName,
                     reinterpret_cast<LONG_PTR>(&first));
  ASSERT_TRUE(first != nullptr && IS_INTRESOURCE(first)) << "no numbered icon group";
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(first), static_cast<ULONG_PTR>(IDI_APP));

  auto group = ResourceBytes(RT_GROUP_ICON, IDI_APP);
  ASSERT_EQ(group.size(), sizeof(GroupIconHeader) + sizeof(GroupIconEntry));
  GroupIconHeader header;
  GroupIconEntry entry;
  std::memcpy(&header, group.data(), sizeof header);
  std::memcpy(&entry, group.data() + sizeof header, sizeof entry);
  EXPECT_EQ(header.type, 1);
  EXPECT_EQ(header.count, 1);
  EXPECT_EQ(entry.width, 32);
  EXPECT_EQ(entry.height, 32);
  EXPECT_EQ(entry.colour_count, 0);
  EXPECT_EQ(entry.bit_count, 8);

  // The image itself: 8 bits a pixel, 256 palette entries, colour pixels and the AND mask.
  auto image = ResourceBytes(RT_ICON, entry.icon_id);
  ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER bitmap;
  std::memcpy(&bitmap, image.data(), sizeof bitmap);
  EXPECT_EQ(bitmap.biWidth, 32);
  EXPECT_EQ(bitmap.biHeight, 64) << "colour image and mask, stacked";
  EXPECT_EQ(bitmap.biBitCount, 8);
  EXPECT_EQ(image.size(), sizeof bitmap + 256 * sizeof(RGBQUAD) + 32 * 32 + 32 * 4);
  EXPECT_EQ(entry.bytes, image.size());

  HICON icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  if (icon) DestroyIcon(icon);
}

TEST(resources_strings, StringOneIsTheProductTitle) {
  char title[64] = {};
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_TITLE, title, sizeof title), 0);
  EXPECT_STREQ(title, "Quillmarsh - Duskmeadow");
}

TEST(resources_manifest, AsksForCommonControlsVersion6) {
  auto bytes = ResourceBytes(RT_MANIFEST, 1);
  ASSERT_FALSE(bytes.empty()) << "no application manifest";
  std::string manifest(bytes.begin(), bytes.end());
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
}

// The manifest takes effect: the process's activation context sends comctl32.dll to the
// version 6 assembly, which is what gives the dialog's controls the system's visual style.
TEST(resources_manifest, ProcessContextRedirectsCommonControlsToVersion6) {
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof found;
  ASSERT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                       L"comctl32.dll", &found))
      << "error " << GetLastError();

  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(comctl, path, MAX_PATH);
  std::wstring where(path);
  for (auto& c : where) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(where.find(L"microsoft.windows.common-controls"), std::wstring::npos)
      << "loaded from the system directory instead of the version 6 assembly";
  FreeLibrary(comctl);
}

std::string VersionString(const std::vector<char>& block, const char* name) {
  char* value = nullptr;
  UINT length = 0;
  std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return {};
  return std::string(value, length > 0 ? length - 1 : 0);
}

TEST(resources_version, NamesTheProductAndVersion) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
  EXPECT_EQ(VersionString(block, "ProductName"), "Quillmarsh - Duskmeadow");
  EXPECT_EQ(VersionString(block, "ProductVersion"), "1.0.0");
  EXPECT_EQ(VersionString(block, "OriginalFilename"), "Duskmeadow.scr");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
}

}  // namespace
