// The Windows resources of the built QuarnelLauncher.exe, read back the way the system reads them:
// the icon in nine sizes (the two largest in PNG) and the version's texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32_support.h"

namespace {

using quarnel::platform::from_wide;
using quarnel::platform::to_wide;

#pragma pack(push, 2)
// One image's entry in an icon group resource. Packing to two bytes makes it 14 bytes long, as it
// is stored; default alignment would pad it to 16 and every entry after the first would be read
// from the wrong place.
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
// The six bytes ahead of the entries; count says how many follow.
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

// What the test compares for one image, with the size already turned into pixels.
struct IconImage {
  int size;
  int bit_count;
  bool png;
};

// Lists the images of icon group 1 in stored order. The group holds only descriptions; each
// entry's id leads to a separate RT_ICON resource with the image itself. Without the group the
// list is empty.
std::vector<IconImage> icon_images(HMODULE module) {
  std::vector<IconImage> images;
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  if (group == nullptr) return images;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  GroupIconHeader header;
  std::memcpy(&header, bytes, sizeof header);
  for (WORD i = 0; i < header.count; ++i) {
    GroupIconEntry entry;
    // Entry i starts at byte 6 + 14 * i, so entry 2 starts at 34. Copying it out avoids reading
    // through a pointer that may not be aligned.
    std::memcpy(&entry, bytes + sizeof header + i * sizeof entry, sizeof entry);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
    const auto* data = image == nullptr
                           ? nullptr
                           : static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
    // PNG images start with this signature. An image resource that is not found counts as not PNG.
    const bool png = data != nullptr && std::memcmp(data, "\x89PNG", 4) == 0;
    // The width is a single byte, which cannot hold 256, so the format stores that size as 0.
    images.push_back({entry.width == 0 ? 256 : entry.width, entry.bit_count, png});
  }
  return images;
}

// Reads one named text from the program's version resource, looking only in the 040904B0 string
// table. A missing resource, table or name gives an empty string, which then fails the caller's
// comparison.
std::string version_text(const std::wstring& program, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  std::vector<BYTE> info(size);
  if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data())) return {};
  void* text = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &text, &length) || length == 0) return {};
  // The pointer leads into info, which ends with this function, so the text is converted into a
  // string of its own here.
  return from_wide(static_cast<const wchar_t*>(text));
}

TEST(ProgramResources, TheLauncherCarriesItsIconInNineSizesAndItsVersion) {
  const std::wstring program = to_wide(QUARNEL_LAUNCHER_EXE);
  // Loaded as data, the launcher's code does not run; the handle serves only for reading
  // resources.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << QUARNEL_LAUNCHER_EXE;
  std::vector<IconImage> images = icon_images(module);
  // The list holds plain values, not pointers into the module, so it stays valid after this.
  FreeLibrary(module);
  // The order inside the group is not checked. Sorting lets one comparison catch a missing, extra
  // or repeated size.
  std::sort(images.begin(), images.end(),
            [](const IconImage& a, const IconImage& b) { return a.size < b.size; });
  std::vector<int> sizes;
  for (const IconImage& image : images) {
    sizes.push_back(image.size);
    EXPECT_EQ(image.bit_count, 32) << image.size;
    // Checked both ways: 64 and 256 must be PNG, and the other sizes, 128 included, must not be.
    EXPECT_EQ(image.png, image.size == 64 || image.size == 256) << image.size;
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 128, 256}));

  EXPECT_EQ(version_text(program, L"FileDescription"), "Quarnel of Vormi Launcher");
  EXPECT_EQ(version_text(program, L"OriginalFilename"), "QuarnelLauncher.exe");
  EXPECT_EQ(version_text(program, L"ProductVersion"), QUARNEL_VERSION);
}

// The application manifest the loader reads when the program starts (resource 1 of RT_MANIFEST).
std::string manifest_text(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  // The resource is not nul-terminated text, so its length comes from the system. The copy also
  // lets the caller free the module before searching.
  return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(module, found));
}

TEST(ProgramResources, TheManifestAsksForDisplayScaleUtf8LongPathsAndTheCurrentControls) {
  const std::wstring program = to_wide(QUARNEL_LAUNCHER_EXE);
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << QUARNEL_LAUNCHER_EXE;
  const std::string manifest = manifest_text(module);
  FreeLibrary(module);
  for (
      const char* wanted : {
          R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
          R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>)",
          R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>)",
          R"(<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>)",
          R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)",
          R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
      }) {
    // The match is literal: a change of spacing or attribute order in the manifest fails here even
    // when its meaning stays the same.
    EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted << "\n" << manifest;
  }
}

}  // namespace
