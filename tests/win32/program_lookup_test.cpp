/*
 * Checks where helper programs are looked for: the system folders come first, then those folders
 * of PATH that are absolute. The second test changes the working folder and PATH of the whole
 * process to set a decoy against the right program.
 */
#include "platform/process/program_lookup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(ProgramLookup, SearchesTheSystemFoldersThenTheAbsoluteFoldersOfPath) {
  // Of the seven entries, the empty one, ".", "bin" and "\NoDrive" are dropped, and the quotes are
  // taken off. Three remain, which with the two system folders makes five.
  const auto folders =
      program_search_folders("C:\\Tools;;\"C:\\Quoted Folder\";.;bin;\\NoDrive;D:\\Bin");
  ASSERT_EQ(folders.size(), 5u);
  wchar_t system[MAX_PATH];
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  EXPECT_EQ(folders[0], std::filesystem::path(system));
  EXPECT_EQ(folders[1], std::filesystem::path(windows));
  EXPECT_EQ(folders[2], std::filesystem::path("C:\\Tools"));
  EXPECT_EQ(folders[3], std::filesystem::path("C:\\Quoted Folder"));
  EXPECT_EQ(folders[4], std::filesystem::path("D:\\Bin"));
}

TEST(ProgramLookup, FindsCurlOnPathNeverInTheWorkingFolder) {
  TempFolder root;
  root.write("here/curl.exe", "MZ");
  const auto on_path = root.write("tools/curl.exe", "MZ");
  wchar_t saved_folder[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, saved_folder), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW((root.path() / "here").c_str()));
  const std::wstring path = L".;" + (root.path() / "tools").wstring();
  ASSERT_TRUE(SetEnvironmentVariableW(L"PATH", path.c_str()));

  // The decoy lies in the working folder, which PATH also names first as ".", yet the copy in
  // tools is found, with .exe added to the name.
  EXPECT_EQ(find_program("curl"), on_path);
  EXPECT_EQ(find_program("no-such-helper"), std::nullopt);
  // The working folder belongs to the whole process, and Windows does not remove a folder that is
  // in use as one.
  ASSERT_TRUE(SetCurrentDirectoryW(saved_folder));
}

}  // namespace
}  // namespace quarnel::platform
