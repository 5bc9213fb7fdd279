// What the shell and the display settings read from a screen saver: icon, title, manifest, version.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <cwctype>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "support/resources/resource_bytes.h"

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

std::vector<GroupIconEntry> IconGroupEntries(std::span<const std::uint8_t> group) {
  GroupIconHeader header;
  if (group.size() < sizeof header) return {};
  std::memcpy(&header, group.data(), sizeof header);
  if (header.type != 1 || group.size() != sizeof header + header.count * sizeof(GroupIconEntry)) return {};
  std::vector<GroupIconEntry> entries(header.count);
  std::memcpy(entries.data(), group.data() + sizeof header, entries.size() * sizeof(GroupIconEntry));
  return entries;
}

// The shell takes the first image of the first icon for a screen saver: 32 x 32 of 256 colours.
// Then the sizes Windows shows an icon at from 100 to 200 % scaling, in true colour with alpha, the
// largest stored as PNG: the file stays sharp in Explorer, the task bar and Alt+Tab at any scaling.
TEST(resources_icon, Icon100Holds256ColoursAt32FirstThenEverySizeWindowsShowsInTrueColour) {
  LPSTR first = nullptr;
  EnumResourceNamesA(GetModuleHandleA(nullptr), RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
  ASSERT_TRUE(first != nullptr && IS_INTRESOURCE(first)) << "no numbered icon group";
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(first), static_cast<ULONG_PTR>(IDI_APP));

  const std::vector<GroupIconEntry> entries = IconGroupEntries(ResourceBytes(RT_GROUP_ICON, IDI_APP));
  struct Expected {
    int size;
    int bits;
  };
  const Expected expected[] = {{32, 8}, {16, 32}, {20, 32}, {24, 32}, {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    const GroupIconEntry& entry = entries[i];
    const int size = expected[i].size;
    SCOPED_TRACE("image " + std::to_string(i) + ", " + std::to_string(size) + " pixels");
    EXPECT_EQ(entry.width, size % 256) << "256 is written as 0";
    EXPECT_EQ(entry.height, size % 256);
    EXPECT_EQ(entry.colour_count, 0);
    EXPECT_EQ(entry.bit_count, expected[i].bits);
    auto image = ResourceBytes(RT_ICON, entry.icon_id);
    EXPECT_EQ(entry.bytes, image.size());
    if (size == 256) {
      const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
      ASSERT_GE(image.size(), sizeof png);
      EXPECT_EQ(std::memcmp(image.data(), png, sizeof png), 0) << "stored as PNG";
      continue;
    }
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER bitmap;
    std::memcpy(&bitmap, image.data(), sizeof bitmap);
    EXPECT_EQ(bitmap.biWidth, size);
    EXPECT_EQ(bitmap.biHeight, 2 * size) << "colour image and mask, stacked";
    EXPECT_EQ(bitmap.biBitCount, expected[i].bits);
    const size_t palette = expected[i].bits == 8 ? 256 * sizeof(RGBQUAD) : 0;
    const size_t maskRow = ((size + 31) / 32) * 4;
    EXPECT_EQ(image.size(), sizeof bitmap + palette + size_t(size) * size * expected[i].bits / 8 + maskRow * size);
  }

  // Each size loads as an icon of that size.
  for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
    HICON icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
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
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

// The manifest takes effect: the process's activation context sends comctl32.dll to the
// version 6 assembly, which is what gives the dialog's controls the system's visual style.
TEST(resources_manifest, ProcessContextRedirectsCommonControlsToVersion6) {
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof found;
  ASSERT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &found))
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

template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The DPI awareness as the system reads it from the process's manifest: per-monitor version 2,
// with the first per-monitor form for systems that do not know version 2. (Wine reports per-monitor
// awareness whatever the manifest says, so the settings are what can be checked here.)
std::wstring ManifestSetting(const wchar_t* schema, const wchar_t* name) {
  using QuerySettings = BOOL(WINAPI*)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T, SIZE_T*);
  auto query = SystemFunction<QuerySettings>(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW");
  if (!query) return L"(no QueryActCtxSettingsW)";
  wchar_t value[128] = {};
  SIZE_T written = 0;
  if (!query(0, nullptr, schema, name, value, 128, &written)) return L"(none)";
  return value;
}

TEST(resources_manifest, DeclaresPerMonitorDpiAwareness) {
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

// The manifest names Windows 10 and 11 among the supported systems, so the system applies no
// compatibility shim: it reports its own version (an unnamed system gets 6.2, Windows 8, instead).
TEST(resources_manifest, NamesTheCurrentSystemAsSupported) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ASSERT_TRUE(GetVersionExA(&info));
#pragma GCC diagnostic pop
  using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  auto realVersion = SystemFunction<RtlGetVersion>(GetModuleHandleA("ntdll.dll"), "RtlGetVersion");
  ASSERT_NE(realVersion, nullptr);
  OSVERSIONINFOW real{};
  real.dwOSVersionInfoSize = sizeof real;
  ASSERT_EQ(realVersion(&real), 0);
  EXPECT_EQ(info.dwMajorVersion, real.dwMajorVersion);
  EXPECT_EQ(info.dwMinorVersion, real.dwMinorVersion);
  auto bytes = ResourceBytes(RT_MANIFEST, 1);
  const std::string manifest(bytes.begin(), bytes.end());
  // Vista, 7, 8, 8.1, and 10/11.
  for (const char* id : {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                         "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                         "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"{") + id + "}\"/>"), std::string::npos) << id;
  }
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
