/*
 * Starts the removal of a program and its folder by the command interpreter and checks the result
 * on disk, including a folder name that must be refused.
 */
#include "platform/shell/delayed_removal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Polls every 100 milliseconds. With an error code, exists does not throw but returns false, so a
// failed query also counts as gone.
bool gone_within(const std::filesystem::path& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::error_code error;
  while (std::filesystem::exists(path, error)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

TEST(DelayedRemoval, TheInterpreterDeletesTheProgramAndTheEmptiedFolder) {
  TempFolder root;
  // Spaces and an ampersand have meaning to the interpreter unless the path is quoted.
  const auto folder = root.path() / "My Games & Co";
  const auto program = root.write("My Games & Co/QuarnelLauncher.exe", "MZ");
  ASSERT_TRUE(start_delayed_removal(program, folder));
  // The deletion happens in another process, so the test has to wait for it.
  EXPECT_TRUE(gone_within(folder, std::chrono::seconds(30)));
}

TEST(DelayedRemoval, LeavesNoCommandForAFolderTheInterpreterWouldExpand) {
  TempFolder root;
  // The interpreter would replace %TEMP% even inside quotes and aim at another path.
  const auto program = root.write("100%TEMP%/QuarnelLauncher.exe", "MZ");
  EXPECT_FALSE(start_delayed_removal(program, program.parent_path()));
  EXPECT_TRUE(std::filesystem::exists(program));
}

}  // namespace
}  // namespace quarnel::platform
