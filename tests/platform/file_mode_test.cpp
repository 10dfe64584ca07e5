/*
 * Checks that make_executable grants execution just to those who may read: 0644 becomes 0755, but
 * 0600 becomes 0700.
 */
#include "platform/files/file_mode.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

TEST(MakeExecutable, AddsExecuteWhereReadIsAllowed) {
  TempFolder temp;
  const auto shared = temp.write("Game.exe", "program");
  fs::permissions(shared, fs::perms(0644));
  // The result is an error, so false means success and the missing file below gives true.
  EXPECT_FALSE(platform::make_executable(shared));
  EXPECT_EQ(fs::status(shared).permissions(), fs::perms(0755));
  const auto own = temp.write("Own.exe", "program");
  fs::permissions(own, fs::perms(0600));
  EXPECT_FALSE(platform::make_executable(own));
  EXPECT_EQ(fs::status(own).permissions(), fs::perms(0700));
  EXPECT_TRUE(platform::make_executable(temp.path() / "missing.exe"));
}

}  // namespace
}  // namespace quarnel
