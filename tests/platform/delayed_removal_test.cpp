/*
 * Checks that start_delayed_removal returns at once and that the program, then its folder,
 * disappear some time later. As the deletion happens after the call, the tests poll for it with
 * gone_within.
 */
#include "platform/shell/delayed_removal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Looks at the path itself, so a dangling link still counts as present. The path is checked before
// the clock, which gives at least one look even with a limit of zero.
bool gone_within(const std::filesystem::path& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::error_code error;
  while (std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Names that would run code or hit other files if they were ever spliced into the script.
const char* const kHostileName = "it's \"$(touch pwned)\" `x` ; rm -rf $HOME";

TEST(DelayedRemoval, DeletesTheProgramAndThenTheEmptiedFolder) {
  TempFolder root;
  const auto folder = root.path() / kHostileName;
  const auto program = root.write(std::filesystem::path(kHostileName) / "QuarnelLauncher.exe", "x");
  ASSERT_TRUE(start_delayed_removal(program, folder));
  EXPECT_TRUE(std::filesystem::exists(program));  // nothing happens at once
  EXPECT_TRUE(gone_within(folder, std::chrono::seconds(10)));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "pwned"));
  // A relative path, because a command run by accident could also create the file in the test's
  // own working directory.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(DelayedRemoval, KeepsAFolderThatStillHoldsTheUsersFiles) {
  TempFolder root;
  const auto program = root.write("game/QuarnelLauncher.exe", "x");
  root.write("game/saves/slot1.sav", "mine");
  ASSERT_TRUE(start_delayed_removal(program, root.path() / "game"));
  EXPECT_TRUE(gone_within(program, std::chrono::seconds(10)));
  // The folder's turn comes after the program's, so a short wait gives a wrong deletion time to
  // show.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(root.read("game/saves/slot1.sav"), "mine");
}

}  // namespace
}  // namespace quarnel::platform
