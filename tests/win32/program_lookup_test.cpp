#include "platform/program_lookup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(ProgramLookup, SearchesBesideTheLauncherThenTheSystemFoldersThenPath) {
  const auto folders = program_search_folders("C:\\Games\\Q\\QuarnelLauncher.exe",
                                              "C:\\Tools;;\"C:\\Quoted Folder\";D:\\Bin");
  ASSERT_EQ(folders.size(), 6u);
  EXPECT_EQ(folders[0], std::filesystem::path("C:\\Games\\Q"));
  EXPECT_EQ(folders[3], std::filesystem::path("C:\\Tools"));
  EXPECT_EQ(folders[4], std::filesystem::path("C:\\Quoted Folder"));
  EXPECT_EQ(folders[5], std::filesystem::path("D:\\Bin"));
  wchar_t system[MAX_PATH];
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  EXPECT_EQ(folders[1], std::filesystem::path(system));
  EXPECT_EQ(folders[2], std::filesystem::path(windows));
}

TEST(ProgramLookup, FindsCurlBesideTheLauncherFirstAndOnPathOtherwise) {
  TempFolder root;
  const auto beside = root.write("game/curl.exe", "MZ");
  const auto on_path = root.write("tools/curl.exe", "MZ");
  const std::wstring path = (root.path() / "tools").wstring();
  ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", path.c_str()));

  EXPECT_EQ(find_program("curl", root.path() / "game" / "QuarnelLauncher.exe"), beside);
  EXPECT_EQ(find_program("curl", root.path() / "elsewhere" / "QuarnelLauncher.exe"), on_path);
  EXPECT_EQ(find_program("no-such-helper", root.path() / "game" / "QuarnelLauncher.exe"),
            std::nullopt);
}

}  // namespace
}  // namespace quarnel::platform
